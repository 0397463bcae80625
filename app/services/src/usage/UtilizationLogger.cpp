/*
 * Hands out INFO streams for usage measurements, which go to one rolling appender attached on the
 * first request for a stream. Categories are child loggers of one root logger, so their lines
 * reach the appender through the log4cplus hierarchy. The flag installed ties the two ends
 * together: install() sets it, shutdown() clears it and deletes the files, and the next stream
 * request attaches a new appender.
 */
#include "services/usage/UtilizationLogger.h"

#include "UtilizationAppender.h"

#include "logbook/PathsPool.h"

#include <log4cplus/layout.h>
#include <log4cplus/loggingmacros.h>

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>

namespace Logging {
namespace Secret {

// getMeasurementStream() does not look at this flag; it returns a stream whatever the value.
bool measurementEnabled = false;
QString lastMeasurement;

namespace {

const char* const kFileName = "Utilization.log";
const char* const kRootLogger = "Utilization";
const char* const kAppenderName = "UtilizationAppender";
const char* const kLayoutPattern = "%D{%d.%m.%Y, %X.%q}, %-25c{2} - %m%n";

bool installed = false;

void install()
{
    const QString path = measurementLogDirectory() + "/" + kFileName;
    log4cplus::Logger logger = getLogger(kRootLogger);
    logger.setLogLevel(log4cplus::INFO_LOG_LEVEL);

    log4cplus::SharedAppenderPtr appender(new UtilizationAppender(qstring2tstring(path)));
    appender->setName(kAppenderName);
    appender->setLayout(std::make_unique<log4cplus::PatternLayout>(kLayoutPattern));
    logger.addAppender(appender);
    installed = true;

    // forcedLog() skips the level check, so it is asked for here.
    if (logger.isEnabledFor(log4cplus::INFO_LOG_LEVEL))
        logger.forcedLog(log4cplus::INFO_LOG_LEVEL, "<<< NEW SESSION >>>");
}

} // namespace

QString measurementLogDirectory()
{
    // Before logging is configured the configured folder is empty, and a
    // path built on it would put the usage log, and the clean-up in
    // shutdown(), into the current folder.
    QString configured = logDirectory();
    if (!configured.isEmpty())
        return configured;
    return pb_utilities::GenericLazySingleton<pb_utilities::PathsPool>::instance()->logDir();
}

QLoggerINFO_ getMeasurementStream(const QString& category)
{
    if (!installed)
        install();

    // Category "Player" gives the logger "Utilization.Player"; an empty one gives the root itself.
    const std::string name
        = category.isEmpty() ? std::string(kRootLogger) : kRootLogger + ("." + qstring2tstring(category));
    log4cplus::Logger logger = getLogger(name);
    // Forced on every call, whatever a log-property file says of this branch.
    logger.setLogLevel(log4cplus::INFO_LOG_LEVEL);
    return QLoggerINFO_(logger);
}

void setMeasurementEnabled(bool on)
{
    measurementEnabled = on;
}

void rollOverMeasurementLog()
{
    log4cplus::SharedAppenderPtr appender = getLogger(kRootLogger).getAppender(kAppenderName);
    // Without an installed appender the pointer is null, the cast gives null and nothing happens.
    if (auto* utilization = dynamic_cast<UtilizationAppender*>(appender.get()))
        utilization->rollOverNow();
}

void shutdown()
{
    // Detached before the files go, so that no later line is written to a deleted file.
    if (installed) {
        getLogger(kRootLogger).removeAppender(kAppenderName);
        installed = false;
    }

    // Runs even if nothing was installed, which also clears files of earlier runs. The trailing *
    // matches numbered backups such as Utilization.log.1.
    const QDir folder(measurementLogDirectory());
    const QFileInfoList files
        = folder.entryInfoList({QStringLiteral("%1*").arg(kFileName)}, QDir::Files, QDir::Unsorted);
    for (const QFileInfo& file : files) {
        if (!QFile::remove(file.absoluteFilePath()))
            qDebug() << "WARNING: Could not remove file" << file.absoluteFilePath();
    }
}

} // namespace Secret
} // namespace Logging
