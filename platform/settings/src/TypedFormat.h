#pragma once

#include "settings/SettingsExport.h"

#include <QIODevice>
#include <QSettings>

namespace platform::settings::detail {

// Read and write functions of the typed format (see typedFormat());
// exported for the fuzz target, which reads and writes in memory.
SETTINGS_EXPORT bool readTypedStore(QIODevice& device, QSettings::SettingsMap& map);
SETTINGS_EXPORT bool writeTypedStore(QIODevice& device, const QSettings::SettingsMap& map);

// The file at this path is no longer the one whose read failed (it was moved
// away): writes may reach the path again.
void forgetDamaged(const QString& fileName);

// The override set with setScopeFolder, empty when there is none.
QString scopeFolderOverride(QSettings::Scope scope);

// The system scope's folder last handed to QSettings, under a lock of its
// own (the write function runs inside QSettings and must not take the
// folders' lock, which is held while QSettings opens a store).
QString machineWideFolder();

// Creates the missing folders of `folder` for the user alone (0700).
bool makePrivateFolders(const QString& folder);

} // namespace platform::settings::detail
