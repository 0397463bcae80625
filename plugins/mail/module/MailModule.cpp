/*
 * Makes MacMailPlugin the plugin that this module exports to its host.
 */
#include "mail/MacMailPlugin.h"

#include "framework/PluginExports.h"

QP_PLUGIN_INSTANCE(MacMailPlugin)
