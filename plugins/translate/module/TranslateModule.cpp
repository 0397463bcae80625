/*
 * Exports GoogleTranslatePlugin as the plugin class this module gives the host.
 */
#include "translate/GoogleTranslatePlugin.h"

#include "framework/PluginExports.h"

QP_PLUGIN_INSTANCE(GoogleTranslatePlugin)
