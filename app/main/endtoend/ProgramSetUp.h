#pragma once

#include "logbook/Paths.h"

#include <QString>

#include <memory>

class SingleApplicationMonkey;

// The steps the end-to-end tests take before the program starts: the
// program's single-instance lock, and the extensions installed as a user
// installs them.
namespace endtoend {

// Takes the single-instance lock under `key` for this process, as the
// program's own start takes it, so that a later start of the program finds
// this process; null when another process holds it.
std::unique_ptr<SingleApplicationMonkey> holdProgramLock(const QString& key);

// Copies the module folder the build lays out under `name` into the
// extensions folder of `scope` (of this run's user or all users), with the
// application's names and paths set as the program sets them; the copy's
// folder, empty when a file could not be copied.
QString installBuiltModule(const QString& name, pb_utilities::Paths::EScope scope);

} // namespace endtoend
