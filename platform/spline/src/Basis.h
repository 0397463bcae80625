#pragma once

#include "spline/Surface.h"

#include <algorithm>

namespace spline::detail {

// Where a coordinate falls on a grid of `intervals` knot intervals spanning
// [minimum, minimum + extent]: the interval index and the local parameter in
// [0, 1]. Coordinates outside (and NaN) are taken to the nearest edge.
inline void locate(double value, double minimum, double extent, int intervals, int& cell, double& t)
{
    double s = (value - minimum) / extent * double(intervals);
    if (!(s > 0.0))
        s = 0.0;
    if (s > double(intervals))
        s = double(intervals);
    cell = std::min(int(s), intervals - 1);
    t = s - double(cell);
}

// Derivative of the given order (0, 1 or 2) of the four cubic weights.
void basisDerivative(int order, double t, double weights[4]);

} // namespace spline::detail
