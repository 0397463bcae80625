#pragma once

#include <QIODevice>
#include <QSettings>

namespace platform::settings::detail {

// Read and write functions of the typed format (see typedFormat()).
bool readTypedStore(QIODevice& device, QSettings::SettingsMap& map);
bool writeTypedStore(QIODevice& device, const QSettings::SettingsMap& map);

// The override set with setScopeFolder, empty when there is none.
QString scopeFolderOverride(QSettings::Scope scope);

} // namespace platform::settings::detail
