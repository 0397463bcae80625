/*
 * Ties the extension object to the share window: createWindow makes a new ShareFlickr on each
 * call.
 */
#include "flickr/ShareFlickrPlugin.h"

#include "flickr/ShareFlickr.h"

ShareFlickrPlugin::ShareFlickrPlugin(const QString& name, const QString& id)
    : SharePluginBase(name, id, QStringLiteral("ShareFlickr"), QStringLiteral("ShareFlickr"), false)
{
}

ShareBase* ShareFlickrPlugin::createWindow(QWidget* parent)
{
    return new ShareFlickr(parent);
}
