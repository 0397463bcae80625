#pragma once

#include <log4cplus/logger.h>
#include <log4cplus/loggingmacros.h>

#include <QDebug>
#include <QString>

#include <memory>

// Qt-stream log adapters: one statement, one log event.
//
//     QLOG_ERROR(logger) << "Error while installing module:" << code;
//
// The adapter collects what the statement inserts with QDebug's formatting
// (a blank after every item while spacing is on, QStrings in double quotes,
// C strings as they are) and, when it is destroyed at the end of the
// statement, logs the text as one event at its level if the logger is
// enabled for it. The text is collected whatever the level.
namespace Logging {

class QLoggerBase {
public:
    QLoggerBase(const QLoggerBase&) = delete;
    QLoggerBase& operator=(const QLoggerBase&) = delete;

    template <typename T> QDebug operator<<(const T& value) { return m_debug << value; }
    QDebug operator<<(QTextStreamFunction manipulator) { return m_debug << manipulator; }

    QDebug& space() { return m_debug.space(); }
    QDebug& nospace() { return m_debug.nospace(); }
    QDebug& maybeSpace() { return m_debug.maybeSpace(); }
    QDebug& quote() { return m_debug.quote(); }
    QDebug& noquote() { return m_debug.noquote(); }

protected:
    explicit QLoggerBase(const log4cplus::Logger& logger)
        : m_text(makeBuffer())
        , m_debug(m_text.get())
        , m_logger(logger)
    {
    }
    ~QLoggerBase() = default;

    void emitEvent(log4cplus::LogLevel level, const char* file, int line, const char* function) const
    {
        if (m_logger.isEnabledFor(level))
            m_logger.forcedLog(level, m_text->toStdString(), file, line, function);
    }

private:
    static QString* makeBuffer()
    {
        auto* text = new QString;
        text->reserve(128);
        return text;
    }

    // Declared before the stream so that it outlives it.
    std::unique_ptr<QString> m_text;
    QDebug m_debug;
    log4cplus::Logger m_logger;
};

} // namespace Logging

#define QP_DEFINE_QLOGGER(ClassName, level)                                                                  \
    class ClassName : public Logging::QLoggerBase {                                                          \
    public:                                                                                                  \
        explicit ClassName(const log4cplus::Logger& logger)                                                  \
            : QLoggerBase(logger)                                                                            \
        {                                                                                                    \
        }                                                                                                    \
        ~ClassName() { emitEvent(level, __FILE__, __LINE__, LOG4CPLUS_MACRO_FUNCTION()); }                   \
    };

QP_DEFINE_QLOGGER(QLoggerTRACE_, log4cplus::TRACE_LOG_LEVEL)
QP_DEFINE_QLOGGER(QLoggerDEBUG_, log4cplus::DEBUG_LOG_LEVEL)
QP_DEFINE_QLOGGER(QLoggerINFO_, log4cplus::INFO_LOG_LEVEL)
QP_DEFINE_QLOGGER(QLoggerWARN_, log4cplus::WARN_LOG_LEVEL)
QP_DEFINE_QLOGGER(QLoggerERROR_, log4cplus::ERROR_LOG_LEVEL)
// Built directly on a logger by the Qt message handler; it only logs, ending
// the process after a fatal message is the handler's business.
QP_DEFINE_QLOGGER(QLoggerFATAL_, log4cplus::FATAL_LOG_LEVEL)

#undef QP_DEFINE_QLOGGER

inline QLoggerTRACE_ QLOG_TRACE(const log4cplus::Logger& logger)
{
    return QLoggerTRACE_(logger);
}

inline QLoggerDEBUG_ QLOG_DEBUG(const log4cplus::Logger& logger)
{
    return QLoggerDEBUG_(logger);
}

inline QLoggerINFO_ QLOG_INFO(const log4cplus::Logger& logger)
{
    return QLoggerINFO_(logger);
}

inline QLoggerWARN_ QLOG_WARN(const log4cplus::Logger& logger)
{
    return QLoggerWARN_(logger);
}

inline QLoggerERROR_ QLOG_ERROR(const log4cplus::Logger& logger)
{
    return QLoggerERROR_(logger);
}
