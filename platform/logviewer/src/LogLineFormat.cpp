/*
 * Builds the text of a log line from its time, level, tag and message, using the local time zone.
 */
#include "logviewer/LogLineFormat.h"

#include <cstdio>
#include <ctime>

namespace logviewer {

std::string levelName(int level)
{
    static const char* const kNames[] = {"ERROR", "WARN", "INFO", "DEBUG", "VERBOSE"};
    // The range check also covers negative numbers: 7 gives "L7" and -1 gives "L-1".
    if (level >= 0 && level < 5)
        return kNames[level];
    return "L" + std::to_string(level);
}

std::string formatLogLine(
    std::chrono::system_clock::time_point time, int level, const std::string& tag, const std::string& text)
{
    using namespace std::chrono;
    const std::time_t seconds = system_clock::to_time_t(time);
    std::tm local{};
    localtime_r(&seconds, &local);
    // Only the part below a second is kept: 1234567 ms gives 567.
    long millis = static_cast<long>(duration_cast<milliseconds>(time.time_since_epoch()).count() % 1000);
    if (millis < 0)
        millis += 1000;

    char stamp[32];
    const std::size_t length = std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
    char head[64];
    // Names are padded to seven characters, the length of "VERBOSE", so the brackets line up.
    std::snprintf(head, sizeof head, "%.*s.%03ld %-7s [", static_cast<int>(length), stamp, millis,
        levelName(level).c_str());

    std::string line;
    // The 3 stands for the "] " and the line end.
    line.reserve(sizeof head + tag.size() + text.size() + 3);
    line += head;
    line += tag;
    line += "] ";
    line += text;
    line += '\n';
    return line;
}

} // namespace logviewer
