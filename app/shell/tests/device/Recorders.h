#pragma once

#include "shell/device/DeviceState.h"

#include <log4cplus/appender.h>
#include <log4cplus/logger.h>
#include <log4cplus/spi/loggingevent.h>

#include <mutex>
#include <string>
#include <utility>
#include <vector>

// Values as they arrive, from any thread.
template <class T> class Recorded {
public:
    void push(T value)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_values.push_back(std::move(value));
    }
    std::vector<T> values() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_values;
    }
    // The values so far, forgetting them.
    std::vector<T> take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::vector<T> values;
        values.swap(m_values);
        return values;
    }
    std::size_t size() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_values.size();
    }

private:
    mutable std::mutex m_mutex;
    std::vector<T> m_values;
};

using Reports = std::vector<int>;

// The warnings of one logger while the object lives, from any thread.
class RecordedWarnings {
public:
    explicit RecordedWarnings(const std::string& name)
        : m_logger(log4cplus::Logger::getInstance(name))
        , m_appender(new Appender(m_lines))
    {
        m_logger.addAppender(m_appender);
        m_logger.setLogLevel(log4cplus::TRACE_LOG_LEVEL);
    }
    ~RecordedWarnings() { m_logger.removeAppender(m_appender); }
    RecordedWarnings(const RecordedWarnings&) = delete;
    RecordedWarnings& operator=(const RecordedWarnings&) = delete;

    std::vector<std::string> take() { return m_lines.take(); }
    std::vector<std::string> values() const { return m_lines.values(); }

private:
    class Appender : public log4cplus::Appender {
    public:
        explicit Appender(Recorded<std::string>& lines)
            : m_lines(lines)
        {
        }
        ~Appender() override { destructorImpl(); }
        void close() override { }

    protected:
        void append(const log4cplus::spi::InternalLoggingEvent& event) override
        {
            if (event.getLogLevel() == log4cplus::WARN_LOG_LEVEL)
                m_lines.push(event.getMessage());
        }

    private:
        Recorded<std::string>& m_lines;
    };

    Recorded<std::string> m_lines;
    log4cplus::Logger m_logger;
    log4cplus::SharedAppenderPtr m_appender;
};
