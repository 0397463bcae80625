#pragma once

#include <QString>

// The attribute keys the host hands to extensions through setAttribute; each
// text equals its name. Extensions use the same texts as keys of their own
// stored settings. Every translation unit that includes this header builds
// its own copies; they are equal everywhere.
namespace PluginKeys {
const QString DLL_PATH = QStringLiteral("DLL_PATH");
const QString FRAMEWORKS_PATH = QStringLiteral("FRAMEWORKS_PATH");
const QString QT_PLUGINS_PATH = QStringLiteral("QT_PLUGINS_PATH");
const QString PLUGIN_DLL_PATH = QStringLiteral("PLUGIN_DLL_PATH");
const QString LANGUAGE = QStringLiteral("LANGUAGE");
const QString LOG_PATH = QStringLiteral("LOG_PATH");
const QString PASTE_SIZE = QStringLiteral("PASTE_SIZE");
const QString STAY_ALWAYS_ON_TOP = QStringLiteral("STAY_ALWAYS_ON_TOP");
const QString PROPOSED_IMG_QUALITY = QStringLiteral("PROPOSED_IMG_QUALITY");
const QString KEEP_LOGIN_INFOS = QStringLiteral("KEEP_LOGIN_INFOS");
const QString MOUSE_ID = QStringLiteral("MOUSE_ID");
const QString PLUGIN_VERSION = QStringLiteral("PLUGIN_VERSION");
} // namespace PluginKeys

// The module id: the "id" of an extension description.
using TModuleId = QString;
