#pragma once

#include <chrono>
#include <string>

namespace logviewer {

// Name of a level in the buffer file: "ERROR", "WARN", "INFO", "DEBUG",
// "VERBOSE"; any other number gives "L<number>".
std::string levelName(int level);

// One line of the buffer file, line end included:
// "2014-01-02 03:04:05.678 WARN    [./core/base/thread_node] text"
// The time is local time with milliseconds.
std::string formatLogLine(
    std::chrono::system_clock::time_point time, int level, const std::string& tag, const std::string& text);

} // namespace logviewer
