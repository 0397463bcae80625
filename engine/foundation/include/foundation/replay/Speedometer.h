#pragma once

#include "foundation/pose/Pose.h"

#include <boost/circular_buffer.hpp>

#include <mutex>

namespace Utilities {

// Turns per-frame displacements into a smoothed speed with a decaying peak:
// the mean of the latest five samples, or 0.9 times the previous reading when
// that is larger. The peak decays per reading, not per sample. May be read
// from another thread than the one that feeds it.
class Speedometer {
public:
    // Every displacement length is divided by divisor; a divisor that is not
    // positive leaves the lengths unscaled.
    explicit Speedometer(double divisor);

    // Only x and y of the displacement count.
    void addMotion(Types::Basic::pose2 displacement);
    double getSpeed();
    void reset();

private:
    static constexpr std::size_t kSamples = 5;

    double m_lastSpeed = 0.0;
    double m_peak = 0.0;
    boost::circular_buffer<double> m_speeds;
    double m_divisor;
    std::mutex m_mutex;
};

} // namespace Utilities
