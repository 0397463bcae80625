/*
 * Prepares the text of a log configuration before log4cplus reads it, and tests the appenders that
 * result afterwards.
 */
#include "LogProperties.h"

#include <log4cplus/appender.h>
#include <log4cplus/hierarchy.h>
#include <log4cplus/layout.h>
#include <log4cplus/logger.h>
#include <log4cplus/loglevel.h>
#include <log4cplus/spi/loggingevent.h>

#include <QRegularExpression>

#include <exception>
#include <iostream>
#include <sstream>

namespace Logging::detail {

namespace {

const QString kLogDirPlaceholder = QStringLiteral("$LOGDIR$");

} // namespace

QString withLogDirectory(const QString& line, const QString& folder, QString* logFile)
{
    // The name between "appender." and ".File" may hold no dot, so a nested property such as
    // "A.layout.File" does not count.
    static const QRegularExpression fileProperty(
        QStringLiteral(R"(^\s*log4cplus\.appender\.[^.=\s]+\.File\s*=\s*(.+?)\s*$)"));
    QString result = line;
    // Replaced before the match, so that the file reported is the real path: with the folder "/l",
    // "log4cplus.appender.A.File=$LOGDIR$/a.log" reports "/l/a.log".
    result.replace(kLogDirPlaceholder, folder, Qt::CaseSensitive);
    if (logFile != nullptr) {
        const QRegularExpressionMatch match = fileProperty.match(result);
        *logFile = match.hasMatch() ? match.captured(1) : QString();
    }
    return result;
}

int dropAppendersThatCannotFormat(log4cplus::Hierarchy& hierarchy)
{
    const log4cplus::spi::InternalLoggingEvent probe("Logging", log4cplus::WARN_LOG_LEVEL,
        "A line of the log", __FILE__, __LINE__, "dropAppendersThatCannotFormat");
    log4cplus::LoggerList loggers = hierarchy.getCurrentLoggers();
    // The list of current loggers leaves the root logger out, so it is added by hand.
    loggers.push_back(hierarchy.getRoot());
    int dropped = 0;
    for (log4cplus::Logger& logger : loggers) {
        // getAllAppenders returns a list of its own, so removing an appender inside the loop does
        // not disturb the iteration.
        for (const log4cplus::SharedAppenderPtr& appender : logger.getAllAppenders()) {
            log4cplus::Layout* layout = appender->getLayout();
            if (layout == nullptr)
                continue;
            try {
                // The line goes into a throwaway stream: only whether formatting throws matters.
                std::ostringstream line;
                layout->formatAndAppend(line, probe);
            } catch (const std::exception& error) {
                std::cerr << "!!! The log appender " << appender->getName() << " of " << logger.getName()
                          << " cannot write a line (" << error.what() << "): it is left out." << std::endl;
                logger.removeAppender(appender);
                ++dropped;
            }
        }
    }
    return dropped;
}

} // namespace Logging::detail
