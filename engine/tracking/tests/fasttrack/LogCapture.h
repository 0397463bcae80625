/*
 * Subscribes to the logger's line signal and stores each text under a mutex, so a test can ask
 * whether an exact line was logged.
 */
#pragma once

#include <foundation/logging/BaseLogger.h>

#include <boost/signals2/connection.hpp>

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

// Collects the engine log's texts while it lives.
class LogCapture {
public:
    LogCapture()
        : m_connection(LoggerSingleton::instance().logLine.connect([this](std::string text) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_lines.push_back(std::move(text));
        }))
    {
    }

    bool contains(const std::string& text) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::find(m_lines.begin(), m_lines.end(), text) != m_lines.end();
    }

    void clear()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lines.clear();
    }

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_lines;
    // Declared last so that it connects once the mutex and lines exist, and disconnects before
    // they are destroyed.
    boost::signals2::scoped_connection m_connection;
};
