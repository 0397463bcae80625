/*
 * Puts the multilevel approximation behind the fitter interface: each call solves from a 1 x 1
 * grid, relaxes if asked, and returns the surface.
 */
#include "spline/SurfaceFitter.h"

#include "spline/MultilevelApproximation.h"

#include <cmath>

namespace spline {

namespace {

class MultilevelSurfaceFitter : public SurfaceFitter {
public:
    std::shared_ptr<const Surface> fit(
        const ScatteredSamples& samples, const FitSettings& settings) const override
    {
        // Local to the call, so nothing changes the returned surface's grid afterwards.
        MultilevelApproximation approximation(samples, 1, 1, settings.levels);
        approximation.solve();
        // NaN and 0 both mean "no extra smoothing".
        if (settings.smoothingWeight != 0.0 && !std::isnan(settings.smoothingWeight)
            && settings.smoothingIterations > 0) {
            // Set after solve(), so this weight acts through relaxation alone. A negative or
            // infinite weight is refused here, but goes unnoticed with 0 iterations.
            approximation.setSmoothingWeight(settings.smoothingWeight);
            approximation.relax(settings.smoothingIterations);
        }
        return approximation.surface();
    }
};

} // namespace

std::shared_ptr<const SurfaceFitter> createMultilevelSurfaceFitter()
{
    return std::make_shared<MultilevelSurfaceFitter>();
}

} // namespace spline
