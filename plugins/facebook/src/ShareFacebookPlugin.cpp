/*
 * Forwards name and id to SharePluginBase, together with the extension's fixed arguments.
 */
#include "facebook/ShareFacebookPlugin.h"

ShareFacebookPlugin::ShareFacebookPlugin(const QString& name, const QString& id)
    : SharePluginBase(name, id, QStringLiteral("ShareFacebook"), QStringLiteral("ShareFacebook"), true)
{
}
