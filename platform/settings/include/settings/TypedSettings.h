#pragma once

#include <QSettings>
#include <QString>

#include <memory>

namespace platform::settings {

// The settings format of the program: every value is written with its type
// name and the base64 of its QDataStream form, so ints, bools, doubles,
// strings, string lists and byte arrays read back with their own types in a
// later run (the plain INI format turns them into strings and loses empty and
// one-item lists). Registered with QSettings on first use; thread-safe.
QSettings::Format typedFormat();

// The folder that holds the stores of a scope: the user scope lives in the
// user's XDG config folder ($XDG_CONFIG_HOME, else ~/.config), the system
// scope in the first of $XDG_CONFIG_DIRS, else /etc/xdg. A folder override
// (see setScopeFolder) wins over both.
QString scopeFolder(QSettings::Scope scope);

// Points a scope at another folder for the rest of the process, or back at
// its default when the folder is empty. Meant for tests and for a machine-wide
// folder chosen at start-up.
void setScopeFolder(QSettings::Scope scope, const QString& folder);

// Opens the store of organisation/application in a scope, in the typed format
// and in the scope's current folder. Check status() before relying on it: a
// store whose file does not parse reports QSettings::FormatError and must not
// be written (its next sync would overwrite the file).
std::unique_ptr<QSettings> openStore(
    QSettings::Scope scope, const QString& organisation, const QString& application);

// Opens one store file by its path in the typed format (a defaults file that
// lives outside the scope folders).
std::unique_ptr<QSettings> openFile(const QString& fileName);

// True when a write into the store can reach its file: it was read without
// error and its file or folder may be written.
bool canWrite(const QSettings& store);

// Writes pending changes to the file; false when the store cannot be written
// or the write failed.
bool commit(QSettings& store);

} // namespace platform::settings
