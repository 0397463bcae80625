/*
 * Gives SharePluginBase the extension's names and makes a ShareTwitter window when one is asked
 * for.
 */
#include "twitter/ShareTwitterPlugin.h"

#include "twitter/ShareTwitter.h"

ShareTwitterPlugin::ShareTwitterPlugin(const QString& name, const QString& id)
    : SharePluginBase(name, id, QStringLiteral("ShareTwitter"), QStringLiteral("ShareTwitter"), false)
{
}

ShareBase* ShareTwitterPlugin::createWindow(QWidget* parent)
{
    return new ShareTwitter(parent);
}
