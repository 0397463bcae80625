#pragma once

#include "UpdaterLog.h"

#include <QFileInfo>
#include <QString>

namespace updater {

// What an installer says of a file that fails one of its three checks.
struct FileCheckTexts {
    const char* missing;
    const char* unreadable;
    const char* wrongSuffix;
};

// The checks of an installer's file, in order: it exists, it can be read,
// its path ends with the suffix (case counts). The first that fails is
// logged as a warning with the path.
inline bool passesFileChecks(
    const log4cplus::Logger& log, const QString& path, const char* suffix, const FileCheckTexts& texts)
{
    const QFileInfo file(path);
    const char* failed = !file.exists()                            ? texts.missing
        : !file.isReadable()                                       ? texts.unreadable
        : !path.endsWith(QLatin1String(suffix), Qt::CaseSensitive) ? texts.wrongSuffix
                                                                   : nullptr;
    if (failed)
        QLOG_WARN(log) << failed << path;
    return failed == nullptr;
}

} // namespace updater
