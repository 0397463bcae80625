#pragma once

#include "settings/SettingsExport.h"

#include <QSettings>
#include <QString>

#include <memory>

namespace platform::settings {

// The settings format of the program: every value is written with its type
// name and the base64 of its QDataStream form, so ints, bools, doubles,
// strings, string lists and byte arrays read back with their own types in a
// later run (the plain INI format turns them into strings and loses empty and
// one-item lists). Registered with QSettings on first use; thread-safe.
SETTINGS_EXPORT QSettings::Format typedFormat();

// The folder that holds the stores of a scope: the user scope lives in the
// user's XDG config folder ($XDG_CONFIG_HOME, else ~/.config), the system
// scope in /etc/xdg whatever $XDG_CONFIG_DIRS lists ($QP_SYSTEM_SETTINGS_DIR
// points it elsewhere: tests, staged installs). A folder override (see
// setScopeFolder) wins over both.
SETTINGS_EXPORT QString scopeFolder(QSettings::Scope scope);

// Points a scope at another folder for the rest of the process, or back at
// its default when the folder is empty. Meant for tests and for a machine-wide
// folder chosen at start-up.
SETTINGS_EXPORT void setScopeFolder(QSettings::Scope scope, const QString& folder);

// Opens the store of organisation/application in a scope, in the typed format
// and in the scope's current folder. Check status() before relying on it: a
// store whose file does not parse reports QSettings::FormatError and must not
// be written (its next sync would overwrite the file).
SETTINGS_EXPORT std::unique_ptr<QSettings> openStore(
    QSettings::Scope scope, const QString& organisation, const QString& application);

// A store whose file exists but does not parse is renamed beside itself to
// "<file name>.damaged-<yyyyMMdd-HHmmss>" (a counter follows when that name
// is taken), so that the program can start with defaults while the user's
// file is kept. Returns the new path; empty when the store is sound, missing
// or cannot be moved (it then stays where it is, unwritten).
SETTINGS_EXPORT QString setAsideIfDamaged(
    QSettings::Scope scope, const QString& organisation, const QString& application);

// Opens one store file by its path in the typed format (a defaults file that
// lives outside the scope folders).
SETTINGS_EXPORT std::unique_ptr<QSettings> openFile(const QString& fileName);

// True when a write into the store can reach its file: it was read without
// error and its file or folder may be written.
SETTINGS_EXPORT bool canWrite(const QSettings& store);

// Writes pending changes to the file; false when the store cannot be written
// or the write failed.
SETTINGS_EXPORT bool commit(QSettings& store);

// The brand-defaults file of a product's skin, the settings a skin ships as
// the user's factory defaults: "<folder>/<product>/<skin>/Settings.tconf",
// where the folder is the one set with setBrandDefaultsFolder, else the
// system scope's folder. Only read by the program; installed with the skin.
SETTINGS_EXPORT QString brandDefaultsFile(const QString& product, const QString& skin);

// Points the brand-defaults files at another folder for the rest of the
// process, or back at the system scope's folder when the folder is empty.
SETTINGS_EXPORT void setBrandDefaultsFolder(const QString& folder);

} // namespace platform::settings
