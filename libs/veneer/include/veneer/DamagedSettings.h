#pragma once

#include "veneer/VeneerExport.h"

#include <QStringList>

namespace pb_utilities {

// The user's stores of the program's and of the extensions' settings, their
// profiles' included (the engine keeps its device profiles among the
// program's), whose files do not parse are renamed beside themselves with the
// time in their names, so that the program and the tools start with the
// defaults and the user keeps the file. Gives the paths they now have (empty
// when every store is sound). Call before anything opens a store.
VENEER_EXPORT QStringList setAsideDamagedSettings();

// What the user is told of the files setAsideDamagedSettings() kept, in the
// user's language.
VENEER_EXPORT QString damagedSettingsNotice(const QStringList& keptFiles);

} // namespace pb_utilities
