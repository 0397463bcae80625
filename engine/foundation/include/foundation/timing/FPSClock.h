#pragma once

#include "foundation/timing/WallClock.h"

#include <cstdint>
#include <vector>

namespace Utilities {

// Frame rate over the latest n tick intervals. A new clock is preset with
// intervals of 0.04 s, so it reports 25 frames per second until real ticks
// have replaced them. Belongs to one thread.
class FPSClock {
public:
    // A window of 0 is taken as 1.
    explicit FPSClock(std::uint32_t window, WallClock& clock = WallClock::system());
    virtual ~FPSClock();

    void tick();
    double getFPS() const;
    // Presets the window again; the time of the previous tick is kept.
    void reset();

    void setKeepIntervals(bool keep) { m_keepIntervals = keep; }
    const std::vector<double>& intervals() const { return m_intervals; }

private:
    static constexpr double kPresetInterval = 0.04;

    double m_sum = 0.0;
    std::vector<double> m_ring;
    std::uint32_t m_index = 0;
    std::uint32_t m_size;
    bool m_firstTick = true;
    TimeOfDay m_lastTick;
    std::vector<double> m_intervals;
    bool m_keepIntervals = false;
    WallClock* m_clock;
};

} // namespace Utilities
