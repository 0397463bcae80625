/*
 * Exports the create and destroy functions through which the host handles GoogleSearchByImage.
 */
#include "imagesearch/GoogleSearchByImage.h"

#include "framework/PluginExports.h"

QP_PLUGIN_INSTANCE(GoogleSearchByImage)
