/*
 * Names DropboxPlugin as the plugin class that this module provides.
 */
#include "dropbox/DropboxPlugin.h"

#include "framework/PluginExports.h"

QP_PLUGIN_INSTANCE(DropboxPlugin)
