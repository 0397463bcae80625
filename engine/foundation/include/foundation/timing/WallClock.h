#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>

namespace Utilities {

// A wall-clock reading split like the platform's time of day.
struct TimeOfDay {
    std::int64_t seconds = 0;
    std::int32_t microseconds = 0;

    double toSeconds() const { return static_cast<double>(seconds) + microseconds * 0.000001; }
    std::int64_t toMicroseconds() const { return seconds * 1000000 + microseconds; }
    static TimeOfDay fromMicroseconds(std::int64_t us);
};

// Seconds from a to b, computed part by part so that whole seconds keep their
// precision.
inline double secondsBetween(const TimeOfDay& a, const TimeOfDay& b)
{
    return static_cast<double>(b.seconds - a.seconds) + (b.microseconds - a.microseconds) * 0.000001;
}

// The wall clock the timing tools read and the replay pacing sleeps on. The
// system clock is the default everywhere; tests hand in a ManualWallClock so
// that timing behaviour is checked with chosen times instead of real sleeps.
class WallClock {
public:
    virtual ~WallClock() = default;
    virtual TimeOfDay now() const = 0;
    virtual void sleepFor(std::chrono::microseconds duration) = 0;

    // The platform's time of day; one instance for the process.
    static WallClock& system();
};

// A clock that only moves when told to; sleeping advances it at once. Safe to
// read from one thread while another advances it.
class ManualWallClock : public WallClock {
public:
    explicit ManualWallClock(std::int64_t startMicroseconds = 1000000000LL * 1000000LL);

    TimeOfDay now() const override;
    void sleepFor(std::chrono::microseconds duration) override;

    void setMicroseconds(std::int64_t us) { m_now.store(us); }
    void setSeconds(double s) { m_now.store(static_cast<std::int64_t>(s * 1e6 + (s >= 0 ? 0.5 : -0.5))); }
    void advance(std::chrono::microseconds d) { m_now.fetch_add(d.count()); }
    std::int64_t microseconds() const { return m_now.load(); }

    // Time spent in sleepFor since construction, and the number of sleeps.
    std::int64_t sleptMicroseconds() const { return m_slept.load(); }
    int sleepCount() const { return m_sleeps.load(); }

private:
    std::atomic<std::int64_t> m_now;
    std::atomic<std::int64_t> m_slept{0};
    std::atomic<int> m_sleeps{0};
};

} // namespace Utilities
