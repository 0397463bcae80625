#pragma once

#include "spline/ScatteredSamples.h"
#include "spline/Surface.h"

#include <memory>

namespace spline {

struct FitSettings {
    // Levels of refinement from a single knot interval: the finest grid has
    // 2^(levels - 1) intervals per side.
    int levels = 5;
    // Extra smoothing after the fit; none when the weight is 0 or there are
    // no iterations. A weight that is not a number counts as 0.
    double smoothingWeight = 0.0;
    unsigned smoothingIterations = 0;
};

// Fits a smooth surface to scattered samples. Callers hold this interface so
// that tests can put a simpler or recording fitter in its place.
class SurfaceFitter {
public:
    virtual ~SurfaceFitter() = default;

    // std::invalid_argument for samples or settings that cannot be fitted.
    virtual std::shared_ptr<const Surface> fit(
        const ScatteredSamples& samples, const FitSettings& settings) const = 0;

protected:
    SurfaceFitter() = default;
    SurfaceFitter(const SurfaceFitter&) = default;
    SurfaceFitter& operator=(const SurfaceFitter&) = default;
};

// The multilevel B-spline least-squares fitter (MultilevelApproximation).
std::shared_ptr<const SurfaceFitter> createMultilevelSurfaceFitter();

} // namespace spline
