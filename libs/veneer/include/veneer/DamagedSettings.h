#pragma once

#include "veneer/VeneerExport.h"

#include <QStringList>

namespace pb_utilities {

// The user's stores of the program's and of the extensions' settings whose
// files do not parse are renamed beside themselves with the time in their
// names, so that the program starts with its defaults and the user keeps the
// file. Gives the paths they now have (empty when every store is sound).
// Call before anything opens a store.
VENEER_EXPORT QStringList setAsideDamagedSettings();

} // namespace pb_utilities
