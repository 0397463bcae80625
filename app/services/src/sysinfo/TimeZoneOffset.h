#pragma once

#include <QString>

namespace System {

// An offset from UTC in seconds as hours to the nearest half hour, halves
// rounded upwards: 19800 -> "5.5", 20700 -> "6", -12600 -> "-3.5".
QString timeZoneOffsetText(int offsetSeconds);

} // namespace System
