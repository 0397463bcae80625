#pragma once

#include "spline/ScatteredSamples.h"
#include "spline/Surface.h"

namespace spline::detail {

// Checks that the samples can be fitted (at least one, lists of one length,
// all values finite; std::invalid_argument otherwise) and returns their
// bounding box, a side of zero extent widened to one unit around them.
Domain sampleDomain(const ScatteredSamples& samples);

} // namespace spline::detail
