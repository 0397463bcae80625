#pragma once

#include <QString>

namespace dialogs {

// What the build says of itself: the version the package carries, when it
// was configured (day.month.year hours:minutes:seconds) and the first eight
// digits of its source revision.
QString buildVersion();
QString buildTimestamp();
QString sourceRevision();

} // namespace dialogs
