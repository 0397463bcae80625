/*
 * Lets a test look at what was logged. A private appender on the root logger copies each event
 * into a list and then calls an optional function. Logging may come from several threads, so the
 * list is guarded by a mutex and the queries work on a copy of it.
 */
#pragma once

#include <log4cplus/appender.h>
#include <log4cplus/logger.h>
#include <log4cplus/spi/loggingevent.h>

#include <functional>
#include <mutex>
#include <string>
#include <vector>

// Records every log4cplus event that reaches the root logger while it lives.
class LogRecorder {
public:
    struct Event {
        std::string logger;
        int level;
        std::string message;
    };

    explicit LogRecorder(std::function<void(const Event&)> onEvent = nullptr)
        : m_appender(new Appender(*this))
        , m_onEvent(std::move(onEvent))
    {
        // Added only here, when all members are built, because an event from another thread can
        // arrive at once and uses them.
        log4cplus::Logger::getRoot().addAppender(m_appender);
    }
    ~LogRecorder() { log4cplus::Logger::getRoot().removeAppender(m_appender); }
    // Not copyable, since the appender holds a reference to this one recorder.
    LogRecorder(const LogRecorder&) = delete;
    LogRecorder& operator=(const LogRecorder&) = delete;

    // Returns a copy, so a caller can go through it while logging continues.
    std::vector<Event> events() const
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_events;
    }

    // The level of the first event on `logger` whose message contains `text`; -1 when none.
    int levelOf(const std::string& logger, const std::string& text) const
    {
        for (const Event& event : events())
            if (event.logger == logger && event.message.find(text) != std::string::npos)
                return event.level;
        return -1;
    }

    bool contains(const std::string& text) const
    {
        for (const Event& event : events())
            if (event.message.find(text) != std::string::npos)
                return true;
        return false;
    }

private:
    class Appender : public log4cplus::Appender {
    public:
        explicit Appender(LogRecorder& owner)
            : m_owner(owner)
        {
        }
        // log4cplus wants this call in the destructor of the derived class, while its close() can
        // still be reached.
        ~Appender() override { destructorImpl(); }
        void close() override { }

    protected:
        void append(const log4cplus::spi::InternalLoggingEvent& event) override
        {
            const Event recorded{event.getLoggerName(), event.getLogLevel(), event.getMessage()};
            {
                std::lock_guard<std::mutex> lock(m_owner.m_lock);
                m_owner.m_events.push_back(recorded);
            }
            // Called after the lock is released, so the function may itself call events() or
            // contains(), which take the same mutex.
            if (m_owner.m_onEvent)
                m_owner.m_onEvent(recorded);
        }

    private:
        LogRecorder& m_owner;
    };

    log4cplus::SharedAppenderPtr m_appender;
    std::function<void(const Event&)> m_onEvent;
    mutable std::mutex m_lock;
    std::vector<Event> m_events;
};
