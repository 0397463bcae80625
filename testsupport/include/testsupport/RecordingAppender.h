#pragma once

// Header-only, for the tests of modules that link log4cplus. The one log
// recorder of the tests: RecordedLogger for a test's scope, RecordingAppender
// when a fixture keeps the appender itself.

#include <log4cplus/appender.h>
#include <log4cplus/logger.h>
#include <log4cplus/loglevel.h>
#include <log4cplus/spi/loggingevent.h>

#include <algorithm>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace testsupport {

// Keeps every event logged on the loggers it is attached to, from any thread.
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

    // Read directly only where nothing logs on another thread; snapshot()
    // otherwise.
    std::vector<Event> events;
    // Called with every event as it arrives, when set.
    std::function<void(const Event&)> onEvent;

    std::vector<Event> snapshot() const
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return events;
    }
    void clear()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        events.clear();
    }
    std::vector<std::string> messages() const
    {
        std::vector<std::string> result;
        for (const Event& e : snapshot())
            result.push_back(e.message);
        return result;
    }
    std::vector<std::string> messages(log4cplus::LogLevel level) const
    {
        std::vector<std::string> result;
        for (const Event& e : snapshot())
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
        Event event{e.getLogLevel(), e.getMessage(), e.getLoggerName(), e.getFile(), e.getFunction()};
        {
            std::lock_guard<std::mutex> lock(m_lock);
            events.push_back(event);
        }
        if (onEvent)
            onEvent(event);
    }

private:
    mutable std::mutex m_lock;
};

// Attaches a recorder to a logger (and so the loggers below it) for the
// object's lifetime, at the trace level; the logger's level comes back after.
class RecordedLogger {
public:
    using Event = RecordingAppender::Event;

    explicit RecordedLogger(const std::string& name)
        : RecordedLogger(log4cplus::Logger::getInstance(name))
    {
    }
    // E.g. log4cplus::Logger::getRoot(), for everything the process logs.
    explicit RecordedLogger(log4cplus::Logger logger)
        : m_logger(std::move(logger))
        , m_previousLevel(m_logger.getLogLevel())
        , m_recorder(new RecordingAppender)
        , m_shared(m_recorder)
    {
        m_logger.addAppender(m_shared);
        m_logger.setLogLevel(log4cplus::TRACE_LOG_LEVEL);
    }
    ~RecordedLogger()
    {
        m_logger.removeAppender(m_shared);
        m_logger.setLogLevel(m_previousLevel);
    }
    RecordedLogger(const RecordedLogger&) = delete;
    RecordedLogger& operator=(const RecordedLogger&) = delete;

    std::vector<Event> events() const { return m_recorder->snapshot(); }
    std::vector<std::string> messages(log4cplus::LogLevel level) const { return m_recorder->messages(level); }
    std::vector<std::string> infos() const { return m_recorder->messages(log4cplus::INFO_LOG_LEVEL); }
    std::vector<std::string> warnings() const { return m_recorder->messages(log4cplus::WARN_LOG_LEVEL); }

    // The messages in order, each without the blank that Qt's stream
    // adapters leave after the last item.
    std::vector<std::string> texts() const
    {
        std::vector<std::string> result;
        for (const Event& e : events())
            result.push_back(trimmed(e.message));
        return result;
    }
    // Whether some event's message contains `text`.
    bool contains(const std::string& text) const
    {
        const std::vector<Event> all = events();
        return std::any_of(all.begin(), all.end(),
            [&](const Event& e) { return e.message.find(text) != std::string::npos; });
    }
    // Whether a message of that level contains `fragment`.
    bool has(log4cplus::LogLevel level, const std::string& fragment) const
    {
        const std::vector<Event> all = events();
        return std::any_of(all.begin(), all.end(), [&](const Event& e) {
            return e.level == level && e.message.find(fragment) != std::string::npos;
        });
    }
    // Whether a message of that level is `text` (but for the trailing blank).
    bool hasLine(log4cplus::LogLevel level, const std::string& text) const
    {
        const std::vector<Event> all = events();
        return std::any_of(all.begin(), all.end(),
            [&](const Event& e) { return e.level == level && trimmed(e.message) == text; });
    }
    // How many messages are `text` (but for the trailing blank).
    int count(const std::string& text) const
    {
        const std::vector<std::string> all = texts();
        return int(std::count(all.begin(), all.end(), text));
    }
    // The messages that contain `fragment`.
    std::vector<std::string> holding(const std::string& fragment) const
    {
        std::vector<std::string> result;
        for (const Event& e : events())
            if (e.message.find(fragment) != std::string::npos)
                result.push_back(e.message);
        return result;
    }
    // The messages of one level so far; everything recorded is forgotten.
    std::vector<std::string> take(log4cplus::LogLevel level)
    {
        std::vector<std::string> result = messages(level);
        clear();
        return result;
    }
    void clear() { m_recorder->clear(); }
    std::size_t size() const { return events().size(); }
    // Every event as "LEVEL message", one a line: for failure messages.
    std::string listing() const
    {
        std::string result;
        for (const Event& e : events())
            result += log4cplus::getLogLevelManager().toString(e.level) + ' ' + e.message + '\n';
        return result;
    }

    void onEvent(std::function<void(const Event&)> callback) { m_recorder->onEvent = std::move(callback); }

private:
    static std::string trimmed(std::string text)
    {
        while (!text.empty() && text.back() == ' ')
            text.pop_back();
        return text;
    }

    log4cplus::Logger m_logger;
    log4cplus::LogLevel m_previousLevel;
    RecordingAppender* m_recorder;
    log4cplus::SharedAppenderPtr m_shared;
};

} // namespace testsupport
