/*
 * Checks the plane fit, its clamping at the domain edge and the fit count.
 */
#include "spline/PlaneFitter.h"

#include <gtest/gtest.h>

using namespace spline;

TEST(PlaneFitter, FitsThePlaneAndCountsFits)
{
    PlaneFitter fitter;
    // These lie on z = 1 + 0.2 x + 0.2 y, so (5, 10) gives 4.
    const ScatteredSamples samples({0.0, 10.0, 0.0, 10.0}, {0.0, 0.0, 20.0, 20.0}, {1.0, 3.0, 5.0, 7.0});
    const auto surface = fitter.fit(samples, FitSettings{});
    EXPECT_NEAR(surface->evaluate(5.0, 10.0), 4.0, 1e-9);
    EXPECT_NEAR(surface->evaluate(10.0, 20.0), 7.0, 1e-9);
    // Outside the domain the edge value holds.
    EXPECT_NEAR(surface->evaluate(100.0, 20.0), 7.0, 1e-9);
    fitter.fit(ScatteredSamples({2.0}, {3.0}, {9.0}), FitSettings{});
    // Read before the refused fit below, which would raise the count too.
    EXPECT_EQ(fitter.fitCount(), 2);
    EXPECT_THROW(fitter.fit(ScatteredSamples(), FitSettings{}), std::invalid_argument);
}
