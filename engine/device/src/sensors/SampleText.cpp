#include "SampleText.h"

#include <cstdio>

namespace Hal {

std::string sampleHeaderLine(const char* const (&words)[6])
{
    char line[160];
    std::snprintf(line, sizeof line, "%5s %15s %6s %6s %6s %6s %6s %6s", "id", "timestamp", words[0],
        words[1], words[2], words[3], words[4], words[5]);
    return line;
}

std::string sampleDataLine(std::int32_t id, std::uint64_t timestamp, const std::int32_t (&values)[6])
{
    char line[160];
    std::snprintf(line, sizeof line, "%5d %15llu %6d %6d %6d %6d %6d %6d", int(id),
        static_cast<unsigned long long>(timestamp), int(values[0]), int(values[1]), int(values[2]),
        int(values[3]), int(values[4]), int(values[5]));
    return line;
}

} // namespace Hal
