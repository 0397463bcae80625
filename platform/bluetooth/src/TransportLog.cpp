/*
 * Formats log messages and passes them to one process-wide sink, or drops them when none is set.
 * The sink and its mutex are function-local statics, so they exist from first use, even during
 * static initialisation.
 */
#include "bluetooth/TransportLog.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace bluetooth {

namespace {
std::mutex& sinkLock()
{
    static std::mutex lock;
    return lock;
}
TransportLogSink& sink()
{
    static TransportLogSink s;
    return s;
}
} // namespace

void setTransportLogSink(TransportLogSink newSink)
{
    std::lock_guard<std::mutex> lock(sinkLock());
    sink() = std::move(newSink);
}

void transportLog(ETransportLogLevel level, const char* format, ...)
{
    char text[2048];
    va_list args;
    va_start(args, format);
    // Longer messages are cut to 2047 characters plus the null.
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    TransportLogSink current;
    {
        // The sink is copied and called outside the lock, so it may itself log or replace the sink
        // without deadlock. A replaced sink can therefore still receive a message already under
        // way.
        std::lock_guard<std::mutex> lock(sinkLock());
        current = sink();
    }
    if (current)
        current(level, text);
}

} // namespace bluetooth
