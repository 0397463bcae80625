#include "foundation/timing/WallClock.h"

#include <sys/time.h>
#include <thread>

namespace Utilities {

TimeOfDay TimeOfDay::fromMicroseconds(std::int64_t us)
{
    std::int64_t s = us / 1000000;
    std::int64_t rest = us % 1000000;
    if (rest < 0) {
        rest += 1000000;
        --s;
    }
    return TimeOfDay{s, static_cast<std::int32_t>(rest)};
}

namespace {

class SystemWallClock final : public WallClock {
public:
    TimeOfDay now() const override
    {
        timeval tv{};
        gettimeofday(&tv, nullptr);
        return TimeOfDay{static_cast<std::int64_t>(tv.tv_sec), static_cast<std::int32_t>(tv.tv_usec)};
    }

    void sleepFor(std::chrono::microseconds duration) override
    {
        if (duration.count() > 0)
            std::this_thread::sleep_for(duration);
    }
};

} // namespace

WallClock& WallClock::system()
{
    static SystemWallClock clock;
    return clock;
}

ManualWallClock::ManualWallClock(std::int64_t startMicroseconds)
    : m_now(startMicroseconds)
{
}

TimeOfDay ManualWallClock::now() const
{
    return TimeOfDay::fromMicroseconds(m_now.load());
}

void ManualWallClock::sleepFor(std::chrono::microseconds duration)
{
    ++m_sleeps;
    if (duration.count() <= 0)
        return;
    m_slept.fetch_add(duration.count());
    m_now.fetch_add(duration.count());
}

} // namespace Utilities
