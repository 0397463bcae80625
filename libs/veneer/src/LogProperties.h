#pragma once

#include <QString>

namespace log4cplus {
class Hierarchy;
}

namespace Logging::detail {

// One line of a log-property file as the program's copy of it holds it: the
// log folder (with forward slashes) in place of "$LOGDIR$". When the line
// sets an appender's "File" property, `logFile` (when given) receives the
// file it names, else an empty text.
QString withLogDirectory(const QString& line, const QString& folder, QString* logFile);

// Takes out of every logger of the hierarchy the appenders whose layout
// cannot format a line (a date pattern the C library refuses makes log4cplus
// throw from every log call), each reported on standard error; returns how
// many were taken out.
int dropAppendersThatCannotFormat(log4cplus::Hierarchy& hierarchy);

} // namespace Logging::detail
