#pragma once

#include <QMetaType>

// The types of the extension interface that travel through the signal hub.
// They are declared here, in the library that the program and every
// extension link, so both sides and the hub share one definition; the
// extension interface includes this header rather than declaring its own.

// The extension interface object. The hub only carries pointers to it.
class PluginAbstract;

// How the host opens an extension's settings page.
enum ESettingsType {
    ESettingsType_None = 0, // not shown
    ESettingsType_SettingsThread = 1, // showSettings on a settings thread of the host
    ESettingsType_GuiThread = 2, // showSettings(parent) on the user-interface thread
};

// What an extension asks the host to do.
enum EActionType {
    EActionType_CleanImage = 0, // drop the last scan
};

// PluginAbstract is a plain interface, not a QObject: its pointer is opaque
// to Qt's type system, which lets queued connections carry it.
Q_DECLARE_OPAQUE_POINTER(PluginAbstract*)
Q_DECLARE_METATYPE(PluginAbstract*)
Q_DECLARE_METATYPE(ESettingsType)
Q_DECLARE_METATYPE(EActionType)
