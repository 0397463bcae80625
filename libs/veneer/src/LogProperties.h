#pragma once

#include <QString>

namespace Logging::detail {

// One line of a log-property file as the program's copy of it holds it: the
// log folder (with forward slashes) in place of "$LOGDIR$". When the line
// sets an appender's "File" property, `logFile` (when given) receives the
// file it names, else an empty text.
QString withLogDirectory(const QString& line, const QString& folder, QString* logFile);

} // namespace Logging::detail
