#pragma once

#include "settings/SettingsExport.h"

#include <QSettings>
#include <QString>
#include <QTemporaryDir>

namespace platform::settings {

// Test double of the settings store: for its lifetime, the user and the
// system scope of the typed format live in two folders inside a fresh
// temporary folder, which is removed afterwards. The previous folders are
// restored on destruction. Not for concurrent use by several tests at once.
class SETTINGS_EXPORT TemporarySettingsFolders {
public:
    TemporarySettingsFolders();
    ~TemporarySettingsFolders();
    TemporarySettingsFolders(const TemporarySettingsFolders&) = delete;
    TemporarySettingsFolders& operator=(const TemporarySettingsFolders&) = delete;

    bool isValid() const { return m_dir.isValid(); }
    QString root() const { return m_dir.path(); }
    QString folder(QSettings::Scope scope) const;

private:
    QTemporaryDir m_dir;
    QString m_previousUser;
    QString m_previousSystem;
};

} // namespace platform::settings
