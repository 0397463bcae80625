/*
 * Scores how far a measured turn strays from the predicted one: the squared difference over the
 * sum of both variances, with positions left out.
 */
#include "tracking/qualitytrack/ClosureGate.h"

#include <cmath>

namespace Core::Registration::QualityTrack {

double ClosureGate::distance(
    const Utilities::Types::Basic::CovPose& predicted, const Utilities::Types::Basic::CovPose& measured)
{
    const double variance = predicted.covariance.element(5) + measured.covariance.element(5);
    // Wrapped to half a turn either way: 3.1 and -3.1 differ by 0.083, not 6.2.
    const double turn = std::remainder(measured.pose.phi - predicted.pose.phi, 2.0 * M_PI);
    if (!(variance > 0.0) || !std::isfinite(variance))
        return 0.0;
    // A turn that is not a number agrees with nothing.
    if (!std::isfinite(turn))
        return INFINITY;
    return turn * turn / variance;
}

} // namespace Core::Registration::QualityTrack
