#pragma once

#include "framework/ModuleTranslation.h"
#include "hubline/PluginAbstract.h"

// Defines the two functions with C linkage through which the host creates
// and destroys the extension object of a library. The object is handed out
// as its PluginAbstract sub-object and freed through the virtual destructor,
// so the library that allocated it frees it. The module's translations for
// the interface language are installed before the first object is made
// (its constructor's texts are translated) and removed with the last one.
//
//     QP_PLUGIN_INSTANCE(NotesPlugin)
#define QP_PLUGIN_INSTANCE(PluginClass)                                                                      \
    extern "C" EXTENSION_EXPORT PluginAbstract* createPluginInstance(const QString& name, const QString& id) \
    {                                                                                                        \
        ModuleTranslation::acquire(QStringLiteral(QP_MODULE_TRANSLATIONS));                                  \
        return static_cast<PluginAbstract*>(new PluginClass(name, id));                                      \
    }                                                                                                        \
    extern "C" EXTENSION_EXPORT void destroyPluginInstance(PluginAbstract* instance)                         \
    {                                                                                                        \
        delete instance;                                                                                     \
        ModuleTranslation::release();                                                                        \
    }
