#pragma once

#include "veneer/VeneerExport.h"

#include <QString>
#include <QStringList>

namespace mac::detail {

// The session's locale settings as the session last announced them
// ("LANG=de_DE.UTF-8", "LANGUAGE=de:en", ...): from then on they stand for
// the locale variables the process was started with. Main thread only.
VENEER_EXPORT void setSessionLocale(const QStringList& assignments);

// The value of a locale variable: the session's announced one once there
// is one, else the process environment's.
VENEER_EXPORT QString localeVariable(const char* name);

} // namespace mac::detail
