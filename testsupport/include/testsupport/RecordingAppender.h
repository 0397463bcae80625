#pragma once

// Header-only, for the tests of modules that link log4cplus.

#include <log4cplus/appender.h>
#include <log4cplus/logger.h>
#include <log4cplus/spi/loggingevent.h>

#include <functional>
#include <string>
#include <vector>

namespace testsupport {

// Keeps every event logged on the loggers it is attached to.
class RecordingAppender : public log4cplus::Appender {
public:
    struct Event {
        log4cplus::LogLevel level;
        std::string message;
        std::string logger;
        std::string file;
        std::string function;
    };

    ~RecordingAppender() override { destructorImpl(); }
    void close() override { }

    std::vector<Event> events;
    // Called with every event as it arrives, when set.
    std::function<void(const Event&)> onEvent;

    std::vector<std::string> messages() const
    {
        std::vector<std::string> result;
        for (const Event& e : events)
            result.push_back(e.message);
        return result;
    }
    std::vector<std::string> messages(log4cplus::LogLevel level) const
    {
        std::vector<std::string> result;
        for (const Event& e : events)
            if (e.level == level)
                result.push_back(e.message);
        return result;
    }

    // Attaches a new recorder to `logger` alone (no parent appenders); the
    // logger owns it.
    static RecordingAppender* attachTo(
        log4cplus::Logger logger, log4cplus::LogLevel level = log4cplus::TRACE_LOG_LEVEL)
    {
        auto* recorder = new RecordingAppender;
        logger.addAppender(log4cplus::SharedAppenderPtr(recorder));
        logger.setAdditivity(false);
        logger.setLogLevel(level);
        return recorder;
    }

protected:
    void append(const log4cplus::spi::InternalLoggingEvent& e) override
    {
        events.push_back({e.getLogLevel(), e.getMessage(), e.getLoggerName(), e.getFile(), e.getFunction()});
        if (onEvent)
            onEvent(events.back());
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
        m_logger.setLogLevel(log4cplus::TRACE_LOG_LEVEL);
    }
    ~RecordedLogger() { m_logger.removeAppender(m_shared); }
    RecordedLogger(const RecordedLogger&) = delete;
    RecordedLogger& operator=(const RecordedLogger&) = delete;

    std::vector<std::string> messages(log4cplus::LogLevel level) const { return m_recorder->messages(level); }
    const std::vector<RecordingAppender::Event>& events() const { return m_recorder->events; }
    // Whether some event's message contains `text`.
    bool contains(const std::string& text) const
    {
        for (const RecordingAppender::Event& e : m_recorder->events)
            if (e.message.find(text) != std::string::npos)
                return true;
        return false;
    }
    void onEvent(std::function<void(const RecordingAppender::Event&)> callback)
    {
        m_recorder->onEvent = std::move(callback);
    }
    std::vector<std::string> infos() const { return m_recorder->messages(log4cplus::INFO_LOG_LEVEL); }
    std::vector<std::string> warnings() const { return m_recorder->messages(log4cplus::WARN_LOG_LEVEL); }

private:
    log4cplus::Logger m_logger;
    RecordingAppender* m_recorder;
    log4cplus::SharedAppenderPtr m_shared;
};

} // namespace testsupport
