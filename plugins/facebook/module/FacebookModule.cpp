/*
 * Names ShareFacebookPlugin as the class this module offers the host.
 */
#include "facebook/ShareFacebookPlugin.h"

#include "framework/PluginExports.h"

QP_PLUGIN_INSTANCE(ShareFacebookPlugin)
