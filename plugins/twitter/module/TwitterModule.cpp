/*
 * Makes ShareTwitterPlugin the extension object that this module hands out.
 */
#include "twitter/ShareTwitterPlugin.h"

#include "framework/PluginExports.h"

QP_PLUGIN_INSTANCE(ShareTwitterPlugin)
