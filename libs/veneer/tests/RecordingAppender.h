/*
 * Stores a copy of level, message, file and function for each event a logger passes on, so a test
 * can compare them later. A test calls attachTo, logs, and then reads the events through the
 * returned pointer.
 */
#pragma once

#include <log4cplus/appender.h>
#include <log4cplus/logger.h>
#include <log4cplus/spi/loggingevent.h>

#include <string>
#include <vector>

// Keeps every event it is given, for tests that check what was logged.
class RecordingAppender : public log4cplus::Appender {
public:
    struct Event {
        log4cplus::LogLevel level;
        std::string message;
        std::string file;
        std::string function;
    };

    // log4cplus requires this call in the destructor of the derived class, because it calls the
    // virtual close(), which the base destructor could no longer reach here.
    ~RecordingAppender() override { destructorImpl(); }
    void close() override { }

    std::vector<Event> events;

    std::vector<std::string> messages() const
    {
        std::vector<std::string> result;
        for (const Event& e : events)
            result.push_back(e.message);
        return result;
    }

    // Attaches a new recorder to `logger` alone (no parent appenders).
    static RecordingAppender* attachTo(
        log4cplus::Logger logger, log4cplus::LogLevel level = log4cplus::TRACE_LOG_LEVEL)
    {
        auto* recorder = new RecordingAppender;
        // The logger now shares ownership of the recorder, so the raw pointer returned below is
        // valid only while the appender stays attached.
        logger.addAppender(log4cplus::SharedAppenderPtr(recorder));
        logger.setAdditivity(false);
        logger.setLogLevel(level);
        return recorder;
    }

protected:
    void append(const log4cplus::spi::InternalLoggingEvent& e) override
    {
        events.push_back({e.getLogLevel(), e.getMessage(), e.getFile(), e.getFunction()});
    }
};
