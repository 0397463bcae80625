#pragma once

#include "hubline/PluginAbstract.h"

// Defines the two functions with C linkage through which the host creates
// and destroys the extension object of a library. The object is handed out
// as its PluginAbstract sub-object and freed through the virtual destructor,
// so the library that allocated it frees it.
//
//     QP_PLUGIN_INSTANCE(NotesPlugin)
#define QP_PLUGIN_INSTANCE(PluginClass)                                                                      \
    extern "C" EXTENSION_EXPORT PluginAbstract* createPluginInstance(const QString& name, const QString& id) \
    {                                                                                                        \
        return static_cast<PluginAbstract*>(new PluginClass(name, id));                                      \
    }                                                                                                        \
    extern "C" EXTENSION_EXPORT void destroyPluginInstance(PluginAbstract* instance)                         \
    {                                                                                                        \
        delete instance;                                                                                     \
    }
