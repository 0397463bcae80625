#include "VeneerFuzzEntries.h"

#include "LogProperties.h"

#include <log4cplus/appender.h>
#include <log4cplus/configurator.h>
#include <log4cplus/helpers/property.h>
#include <log4cplus/hierarchy.h>
#include <log4cplus/layout.h>
#include <log4cplus/logger.h>
#include <log4cplus/loglevel.h>
#include <log4cplus/spi/loggingevent.h>

#include <QByteArray>
#include <QStringList>

#include <exception>
#include <sstream>
#include <string>

namespace qpfuzz {

namespace {

const QString kFolder = QStringLiteral("/nonexistent/quillpad-logs");

// Appenders of every kind become null appenders, which parse their layout,
// filters and threshold as any appender does but write nowhere: the
// fuzzer makes no file, socket or thread an input names.
void neutralise(log4cplus::helpers::Properties& properties)
{
    const std::string prefix = "log4cplus.appender.";
    for (const std::string& key : properties.propertyNames()) {
        if (key.compare(0, prefix.size(), prefix) != 0)
            continue;
        const std::string name = key.substr(prefix.size());
        if (name.find('.') == std::string::npos)
            properties.setProperty(key, "log4cplus::NullAppender");
        else if (name.size() > 12 && name.compare(name.size() - 12, 12, ".AsyncAppend") == 0)
            properties.removeProperty(key);
    }
}

void formatThroughEveryAppender(log4cplus::Hierarchy& hierarchy)
{
    const log4cplus::spi::InternalLoggingEvent event("fuzz.logger", log4cplus::WARN_LOG_LEVEL, "a message",
        __FILE__, __LINE__, "formatThroughEveryAppender");
    log4cplus::LoggerList loggers = hierarchy.getCurrentLoggers();
    loggers.push_back(hierarchy.getRoot());
    for (log4cplus::Logger& logger : loggers)
        for (const log4cplus::SharedAppenderPtr& appender : logger.getAllAppenders())
            if (log4cplus::Layout* layout = appender->getLayout()) {
                std::ostringstream out;
                layout->formatAndAppend(out, event);
            }
}

} // namespace

bool logProperties(const std::uint8_t* data, std::size_t size)
{
    // The program's copy of the file: the log folder in place of its mark,
    // line by line ("include" lines left out: they would read other files).
    const QStringList lines = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<int>(size))
                                  .split(QLatin1Char('\n'));
    QString copy;
    for (const QString& line : lines) {
        QString logFile;
        const QString rewritten = Logging::detail::withLogDirectory(line, kFolder, &logFile);
        if (rewritten.contains(QLatin1String("$LOGDIR$")) || logFile.contains(QLatin1String("$LOGDIR$")))
            return false;
        if (!rewritten.trimmed().startsWith(QLatin1String("include")))
            copy += rewritten + QLatin1Char('\n');
    }

    std::istringstream in(copy.toStdString());
    log4cplus::helpers::Properties properties(in);
    neutralise(properties);
    log4cplus::Hierarchy hierarchy;
    log4cplus::PropertyConfigurator configurator(properties, hierarchy, 0);
    configurator.configure();
    // What the program keeps of the configuration writes every line.
    Logging::detail::dropAppendersThatCannotFormat(hierarchy);
    try {
        formatThroughEveryAppender(hierarchy);
    } catch (const std::exception&) {
        return false;
    }
    hierarchy.shutdown();
    return true;
}

} // namespace qpfuzz
