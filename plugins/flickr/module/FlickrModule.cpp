/*
 * Registers ShareFlickrPlugin with the plugin framework through its instance macro.
 */
#include "flickr/ShareFlickrPlugin.h"

#include "framework/PluginExports.h"

QP_PLUGIN_INSTANCE(ShareFlickrPlugin)
