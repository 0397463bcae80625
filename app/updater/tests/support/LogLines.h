/*
 * Collects a log4cplus logger's messages so that a test can search them. The constructor attaches
 * a nested appender, which adds each event to a list, and the destructor detaches it. A mutex
 * guards the list, because events may arrive on other threads than the one reading.
 */
#pragma once

#include "veneer/Logger.h"

#include <log4cplus/appender.h>
#include <log4cplus/logger.h>
#include <log4cplus/spi/loggingevent.h>

#include <QString>
#include <QStringList>

#include <mutex>

// The lines one logger writes while this object lives, with their level.
class LogLines {
public:
    explicit LogLines(const char* loggerName)
        : m_logger(log4cplus::Logger::getInstance(LOG4CPLUS_C_STR_TO_TSTRING(loggerName)))
        , m_appender(new Recorder(*this))
    {
        m_logger.addAppender(m_appender);
    }
    // The recorder refers back to this object, so it has to leave the logger before the list and
    // the mutex are destroyed.
    ~LogLines() { m_logger.removeAppender(m_appender); }

    QStringList lines() const
    {
        // Returns a copy, so the caller can walk the lines without holding the lock.
        std::lock_guard<std::mutex> guard(m_lock);
        return m_lines;
    }
    bool contains(const QString& text) const { return !lines().filter(text).isEmpty(); }

private:
    class Recorder : public log4cplus::Appender {
    public:
        explicit Recorder(LogLines& owner)
            : m_owner(owner)
        {
        }
        // log4cplus needs this call in the most derived destructor, while close() can still be
        // dispatched to this class.
        ~Recorder() override { destructorImpl(); }
        void close() override { }

    protected:
        void append(const log4cplus::spi::InternalLoggingEvent& event) override
        {
            const QString level
                = QString::fromStdString(log4cplus::getLogLevelManager().toString(event.getLogLevel()));
            std::lock_guard<std::mutex> guard(m_owner.m_lock);
            // A warning "disk full" is stored as "WARN disk full", so contains() can match the
            // level as well.
            m_owner.m_lines << level + QLatin1Char(' ') + QString::fromStdString(event.getMessage());
        }

    private:
        LogLines& m_owner;
    };

    log4cplus::Logger m_logger;
    log4cplus::SharedAppenderPtr m_appender;
    mutable std::mutex m_lock;
    QStringList m_lines;
};
