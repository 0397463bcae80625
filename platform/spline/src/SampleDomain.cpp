/*
 * Validates samples and computes their bounding box in one pass, ahead of any fitting.
 */
#include "SampleDomain.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace spline::detail {

Domain sampleDomain(const ScatteredSamples& samples)
{
    // Null lists are caught before anything is dereferenced, and an empty x before x[0] is read.
    if (!samples.x || !samples.y || !samples.z || samples.x->empty())
        throw std::invalid_argument("Surface fit needs at least one sample");
    const std::vector<double>& x = *samples.x;
    const std::vector<double>& y = *samples.y;
    const std::vector<double>& z = *samples.z;
    if (y.size() != x.size() || z.size() != x.size())
        throw std::invalid_argument("Surface fit needs as many x, y and z values");

    // The order is umin, vmin, umax, vmax; starting from a sample avoids artificial limits.
    Domain domain{x[0], y[0], x[0], y[0]};
    for (std::size_t k = 0; k < x.size(); ++k) {
        if (!std::isfinite(x[k]) || !std::isfinite(y[k]) || !std::isfinite(z[k]))
            throw std::invalid_argument("Surface fit samples must be finite numbers");
        domain.umin = std::min(domain.umin, x[k]);
        domain.umax = std::max(domain.umax, x[k]);
        domain.vmin = std::min(domain.vmin, y[k]);
        domain.vmax = std::max(domain.vmax, y[k]);
    }
    // Locating a coordinate divides by the extent, and CubicSurface refuses a zero one. If x is 5
    // throughout, the side becomes 4.5 to 5.5.
    if (!(domain.width() > 0.0)) {
        domain.umin -= 0.5;
        domain.umax += 0.5;
    }
    if (!(domain.height() > 0.0)) {
        domain.vmin -= 0.5;
        domain.vmax += 0.5;
    }
    return domain;
}

} // namespace spline::detail
