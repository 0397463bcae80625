/*
 * Collects log4cplus events in memory. RecordedLogger attaches a RecordingAppender to a named
 * logger and detaches it on destruction; in between, append() stores level and text, and infos()
 * and warnings() filter that list.
 */
#pragma once

#include <log4cplus/appender.h>
#include <log4cplus/logger.h>
#include <log4cplus/spi/loggingevent.h>

#include <string>
#include <vector>

// Keeps the messages logged on one logger while it is attached.
class RecordingAppender : public log4cplus::Appender {
public:
    struct Event {
        log4cplus::LogLevel level;
        std::string message;
    };

    // log4cplus expects this call from the derived destructor, because the base destructor can no
    // longer reach the override of close().
    ~RecordingAppender() override { destructorImpl(); }
    void close() override { }

    std::vector<Event> events;

    std::vector<std::string> messages(log4cplus::LogLevel level) const
    {
        std::vector<std::string> result;
        // Levels must be equal: an error is not returned among the warnings.
        for (const Event& e : events)
            if (e.level == level)
                result.push_back(e.message);
        return result;
    }

protected:
    void append(const log4cplus::spi::InternalLoggingEvent& e) override
    {
        events.push_back({e.getLogLevel(), e.getMessage()});
    }
};

// Attaches a recorder to a logger for the object's lifetime.
class RecordedLogger {
public:
    explicit RecordedLogger(const std::string& name)
        : m_logger(log4cplus::Logger::getInstance(name))
        , m_recorder(new RecordingAppender)
        , m_shared(m_recorder)
    {
        m_logger.addAppender(m_shared);
        // At a threshold of WARN, an info would be dropped before append() sees it.
        m_logger.setLogLevel(log4cplus::TRACE_LOG_LEVEL);
    }
    ~RecordedLogger() { m_logger.removeAppender(m_shared); }
    RecordedLogger(const RecordedLogger&) = delete;
    RecordedLogger& operator=(const RecordedLogger&) = delete;

    std::vector<std::string> infos() const { return m_recorder->messages(log4cplus::INFO_LOG_LEVEL); }
    std::vector<std::string> warnings() const { return m_recorder->messages(log4cplus::WARN_LOG_LEVEL); }

private:
    log4cplus::Logger m_logger;
    // Borrowed for reading. m_shared is initialised from it and holds the reference that keeps it
    // alive, so the order of these members matters.
    RecordingAppender* m_recorder;
    log4cplus::SharedAppenderPtr m_shared;
};
