/*
 * Names EvernotePlugin as the plugin instance this module provides.
 */
#include "evernote/EvernotePlugin.h"

#include "framework/PluginExports.h"

QP_PLUGIN_INSTANCE(EvernotePlugin)
