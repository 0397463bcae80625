#pragma once

#include "veneer/VeneerExport.h"

#include <log4cplus/logger.h>

#include <QString>

#include <string>

// The application's log4cplus set-up. The program configures log4cplus once
// from the built-in log-property file (PathsPool::logPropertyPath()) with
// every appender writing into the application log folder
// (PathsPool::logDir()), and each component fetches its logger once by its
// dotted name. log4cplus is built narrow here: names and messages are UTF-8
// std::strings; Qt strings are converted at this boundary.
namespace Logging {
namespace Secret {

// The once-only configuration. Copies the property file, with "$LOGDIR$"
// replaced by the log folder, into the user's private temporary folder and
// configures log4cplus from that copy. Later calls return at once after one
// succeeded; a call that fails (empty argument, property file missing,
// copy not written) leaves logging unconfigured and says so on standard
// error, and the next call tries again.
VENEER_EXPORT void configureProperties(QString logDirectory, QString loggerConfigFile);

// log4cplus's basic configuration: a console appender on the root logger.
// Does not count as the standard configuration.
VENEER_EXPORT void configureDefault();

VENEER_EXPORT log4cplus::Logger getLogger(const std::string& name);
VENEER_EXPORT log4cplus::Logger getLogger(const char* name);
VENEER_EXPORT log4cplus::Logger getLogger(const std::wstring& name);
VENEER_EXPORT log4cplus::Logger getLogger(const wchar_t* name);

// Creates the log folder and its "old_Reports" sub-folder; true when both
// exist afterwards.
VENEER_EXPORT bool createLogDirectory(const QString& logDirectory);

// Writes the copy of `loggerConfigFile` with the log folder filled in (see
// configureProperties). On success `loggerConfigFile` names the copy and the
// result is true; on failure it is left unchanged and the result is false.
VENEER_EXPORT bool addLogDirToProperties(const QString& logDirectory, QString& loggerConfigFile);

} // namespace Secret

// The log folder of the configuration that succeeded; empty before.
VENEER_EXPORT QString logDirectory();
VENEER_EXPORT bool isStandardConfigured();

// Diverts std::cout and std::wcout into INFO events and std::cerr and
// std::wcerr into ERROR events of `logger`, one event per flush. The logger
// must outlive the diversion. Meant for the main thread before other threads
// write to the streams.
VENEER_EXPORT void setupStandardOutRedirection(const log4cplus::Logger& logger);
VENEER_EXPORT void teardownStandardOutRedirection();

// UTF-16 to 32-bit wide characters: surrogate pairs become one character,
// every other unit (an unpaired surrogate too) is copied unchanged.
VENEER_EXPORT std::wstring qstring2wstring(const QString& s);
// The same characters into `out` (room for s.size() characters), without a
// terminating null; returns their number.
VENEER_EXPORT int copyQStringToWCharArray(const QString& s, wchar_t* out);

// Qt strings as log4cplus takes them: UTF-8.
inline std::string qstring2tstring(const QString& s)
{
    return s.toStdString();
}

} // namespace Logging

#include "veneer/QLogger.h"
