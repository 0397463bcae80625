/*
 * Captures what is logged through log4cplus during a test by hanging an in-memory appender on a
 * named logger. The constructor opens the logger down to trace level and adds the appender; events
 * then reach append(), which trims the text and stores it in the vector that the query methods
 * read. The destructor undoes both steps, so a test only needs to keep the object in scope while
 * the code under test runs.
 */
#pragma once

#include <log4cplus/appender.h>
#include <log4cplus/logger.h>
#include <log4cplus/spi/loggingevent.h>

#include <algorithm>
#include <string>
#include <vector>

// The messages logged on one logger (and the loggers below it) while the
// object lives, each with its level. The blank that the Qt-stream adapters
// leave after the last item is dropped.
class LogLines {
public:
    struct Line {
        log4cplus::LogLevel level;
        std::string text;
    };

    explicit LogLines(const std::string& logger)
        : m_logger(log4cplus::Logger::getInstance(logger))
        , m_appender(new Collector(m_lines))
    {
        // Read before it is overwritten. This is the logger's own level, which may be "not set",
        // so putting it back also restores inheritance from the parent logger.
        m_previousLevel = m_logger.getLogLevel();
        m_logger.setLogLevel(log4cplus::TRACE_LOG_LEVEL);
        m_logger.addAppender(m_appender);
    }
    ~LogLines()
    {
        // The logger outlives this object and the collector writes into m_lines, so it has to come
        // off before the members go.
        m_logger.removeAppender(m_appender);
        m_logger.setLogLevel(m_previousLevel);
    }
    // A copy would share the appender, which goes on writing into the first object's lines, and
    // would detach it a second time.
    LogLines(const LogLines&) = delete;
    LogLines& operator=(const LogLines&) = delete;

    const std::vector<Line>& lines() const { return m_lines; }
    int count(const std::string& text) const
    {
        return int(
            std::count_if(m_lines.begin(), m_lines.end(), [&](const Line& l) { return l.text == text; }));
    }
    bool has(const std::string& text, log4cplus::LogLevel level) const
    {
        return std::any_of(m_lines.begin(), m_lines.end(),
            [&](const Line& l) { return l.level == level && l.text == text; });
    }
    // Messages in order, for checking sequences.
    std::vector<std::string> texts() const
    {
        std::vector<std::string> result;
        for (const Line& l : m_lines)
            result.push_back(l.text);
        return result;
    }
    void clear() { m_lines.clear(); }

private:
    class Collector : public log4cplus::Appender {
    public:
        explicit Collector(std::vector<Line>& lines)
            : m_lines(lines)
        {
        }
        // log4cplus wants this call in the most derived destructor: it calls the virtual close(),
        // which the base destructor could no longer reach.
        ~Collector() override { destructorImpl(); }
        void close() override { }

    protected:
        void append(const log4cplus::spi::InternalLoggingEvent& event) override
        {
            std::string text = event.getMessage();
            while (!text.empty() && text.back() == ' ')
                text.pop_back();
            m_lines.push_back({event.getLogLevel(), text});
        }

    private:
        std::vector<Line>& m_lines;
    };

    // Declared before m_appender, so it exists when the collector takes its reference and is
    // destroyed after it.
    std::vector<Line> m_lines;
    log4cplus::Logger m_logger;
    log4cplus::SharedAppenderPtr m_appender;
    log4cplus::LogLevel m_previousLevel;
};
