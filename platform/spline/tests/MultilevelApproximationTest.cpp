/*
 * Checks the multilevel approximation against known height functions: exact planes, smooth
 * shading, degenerate positions and noisy data. Most tests draw repeatable samples with sampled(),
 * fit them with fitted() and measure the worst deviation over a raster with maxError(). Others
 * cover refused input, refinement on its own, and smoothing through the fitter interface.
 */
#include "spline/MultilevelApproximation.h"
#include "spline/SurfaceFitter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <random>

using namespace spline;

namespace {

using Function = std::function<double(double, double)>;

// The count includes the four corners, so fewer than 4 still gives 4 samples. The fixed default
// seed makes repeated runs use the same positions.
ScatteredSamples sampled(const Function& f, int count, double width, double height, unsigned seed = 7)
{
    std::mt19937 generator(seed);
    std::uniform_real_distribution<double> ux(0.0, width);
    std::uniform_real_distribution<double> uy(0.0, height);
    std::vector<double> x, y, z;
    // The corners pin the bounding box to the whole rectangle.
    for (double cx : {0.0, width})
        for (double cy : {0.0, height}) {
            x.push_back(cx);
            y.push_back(cy);
        }
    while (int(x.size()) < count) {
        x.push_back(ux(generator));
        y.push_back(uy(generator));
    }
    for (std::size_t k = 0; k < x.size(); ++k)
        z.push_back(f(x[k], y[k]));
    return ScatteredSamples(x, y, z);
}

// Largest deviation from f over a regular raster of the domain, or of its
// inside without a rim of `margin` raster steps.
double maxError(const Surface& surface, const Function& f, int steps = 40, int margin = 0)
{
    const Domain d = surface.domain();
    double worst = 0.0;
    // With the default 40 steps over a width of 640, a margin of 2 leaves out 32 units on each
    // side.
    for (int j = margin; j <= steps - margin; ++j)
        for (int i = margin; i <= steps - margin; ++i) {
            const double u = d.umin + d.width() * i / steps;
            const double v = d.vmin + d.height() * j / steps;
            worst = std::max(worst, std::abs(surface.evaluate(u, v) - f(u, v)));
        }
    return worst;
}

// The approximation ends with this function; the surface stays valid because it shares ownership
// of the grid. Five levels give 16 intervals per side.
std::shared_ptr<CubicSurface> fitted(const ScatteredSamples& samples, int levels)
{
    MultilevelApproximation approximation(samples, 1, 1, levels);
    approximation.solve();
    return approximation.surface();
}

} // namespace

// Cubic B-splines represent a plane exactly and bending does not penalise it, so the fit has to be
// exact on any grid, here 1, 4, 16 and 64 intervals. The finest has 67 x 67 = 4489 unknowns for
// 300 samples, so the bending term has to carry the plane across empty cells.
TEST(MultilevelApproximation, ReproducesAPlaneOnEveryLevelCount)
{
    const Function plane = [](double u, double v) { return 40.0 + 0.25 * u - 0.125 * v; };
    for (int levels : {1, 3, 5, 7}) {
        SCOPED_TRACE(levels);
        const auto surface = fitted(sampled(plane, 300, 640.0, 480.0), levels);
        EXPECT_LT(maxError(*surface, plane), 1e-6);
        const Domain d = surface->domain();
        // The limits are exact because sampled() puts samples on the corners.
        EXPECT_DOUBLE_EQ(d.umin, 0.0);
        EXPECT_DOUBLE_EQ(d.umax, 640.0);
        EXPECT_DOUBLE_EQ(d.vmax, 480.0);
    }
}

TEST(MultilevelApproximation, FollowsASmoothShadingSurface)
{
    // Light falling off towards the corners with a gentle ripple, as a lens
    // and lamp produce it.
    const Function shading = [](double u, double v) {
        const double dx = (u - 320.0) / 320.0;
        const double dy = (v - 240.0) / 240.0;
        return 220.0 - 70.0 * (dx * dx + dy * dy) + 6.0 * std::sin(3.0 * dx) * std::cos(2.0 * dy);
    };
    // Both fits use the same samples, so the last comparison shows the gain from 2 to 32 intervals
    // per side rather than from other data.
    const ScatteredSamples samples = sampled(shading, 2000, 640.0, 480.0);
    const auto coarse = fitted(samples, 2);
    const auto fine = fitted(samples, 6);
    // Along the rim samples are sparser and the surface is held by bending alone.
    EXPECT_LT(maxError(*fine, shading), 0.5);
    EXPECT_LT(maxError(*fine, shading, 40, 2), 0.05);
    EXPECT_LT(maxError(*fine, shading, 40, 2), 0.1 * maxError(*coarse, shading, 40, 2));
}

TEST(MultilevelApproximation, LargeGridsStartFromTheRefinedCoarserLevel)
{
    // 256 intervals per side: too many coefficients to factorise, so the
    // finest level is iterated from the refined surface of the level below.
    const Function shading = [](double u, double v) {
        return 180.0 - 0.0004 * ((u - 300.0) * (u - 300.0) + (v - 200.0) * (v - 200.0));
    };
    // Nine levels are the fewest from a 1 x 1 grid that reach the iterative solver: 128 intervals
    // give 17161 coefficients, within the direct limit of 20000, and 256 give 67081.
    const auto surface = fitted(sampled(shading, 1500, 640.0, 480.0), 9);
    EXPECT_EQ(surface->grid()->intervalsU(), 256);
    EXPECT_LT(maxError(*surface, shading, 40, 2), 0.05);
}

// None of these position sets spans the plane, so each case depends on the stretching term to
// settle the slope that samples and bending leave open.
TEST(MultilevelApproximation, FewAndDegenerateSamplesGiveFiniteSurfaces)
{
    struct Case {
        const char* name;
        std::vector<double> x, y, z;
    };
    const Case cases[] = {
        {"one sample", {5.0}, {7.0}, {42.0}},
        {"one position twice", {5.0, 5.0}, {7.0, 7.0}, {40.0, 44.0}},
        {"two samples", {0.0, 10.0}, {0.0, 10.0}, {10.0, 20.0}},
        {"collinear along u", {0.0, 5.0, 10.0}, {3.0, 3.0, 3.0}, {1.0, 2.0, 3.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto surface = fitted(ScatteredSamples(c.x, c.y, c.z), 5);
        const Domain d = surface->domain();
        // A side of zero extent is widened: the single sample at (5, 7) gets the domain 4.5 to 5.5
        // by 6.5 to 7.5.
        EXPECT_GT(d.width(), 0.0);
        EXPECT_GT(d.height(), 0.0);
        double mean = 0.0;
        for (std::size_t k = 0; k < c.x.size(); ++k)
            mean += c.z[k] / double(c.z.size());
        for (int j = 0; j <= 10; ++j)
            for (int i = 0; i <= 10; ++i)
                ASSERT_TRUE(std::isfinite(
                    surface->evaluate(d.umin + d.width() * i / 10, d.vmin + d.height() * j / 10)));
        // Distinct samples are met; coincident ones are averaged.
        const bool coincident = c.x.size() == 2 && c.x[0] == c.x[1];
        // Comparing x is enough to spot coincidence in these cases. Heights 40 and 44 at one
        // position have to give 42. The tolerance leaves room for the pull of the stretching term.
        for (std::size_t k = 0; k < c.x.size(); ++k)
            EXPECT_NEAR(surface->evaluate(c.x[k], c.y[k]), coincident ? mean : c.z[k], 1e-3);
    }
}

TEST(MultilevelApproximation, RefusesWhatCannotBeFitted)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const ScatteredSamples good({0.0, 1.0}, {0.0, 1.0}, {1.0, 2.0});
    // Null lists and empty lists are separate cases: the first would fail on dereferencing, the
    // second on reading the first sample.
    EXPECT_THROW(MultilevelApproximation(ScatteredSamples(), 1, 1, 4), std::invalid_argument);
    EXPECT_THROW(MultilevelApproximation(ScatteredSamples({}, {}, {}), 1, 1, 4), std::invalid_argument);
    EXPECT_THROW(MultilevelApproximation(ScatteredSamples({0.0, 1.0}, {0.0}, {1.0, 2.0}), 1, 1, 4),
        std::invalid_argument);
    EXPECT_THROW(MultilevelApproximation(ScatteredSamples({0.0, 1.0}, {0.0, nan}, {1.0, 2.0}), 1, 1, 4),
        std::invalid_argument);
    EXPECT_THROW(MultilevelApproximation(good, 1, 1, 0), std::invalid_argument);
    EXPECT_THROW(MultilevelApproximation(good, 0, 1, 4), std::invalid_argument);
    // 11 levels would need 1024 intervals, just past the limit; 40 would overflow a plain int
    // shift and checks that the level count is capped first.
    EXPECT_THROW(MultilevelApproximation(good, 1, 1, 11), std::invalid_argument);
    EXPECT_THROW(MultilevelApproximation(good, 1, 1, 40), std::invalid_argument);
    // Construction succeeds without solving, so the next two calls meet a missing grid.
    MultilevelApproximation unsolved(good, 1, 1, 4);
    EXPECT_THROW(unsolved.surface(), std::logic_error);
    EXPECT_THROW(unsolved.relax(3), std::logic_error);
    EXPECT_THROW(unsolved.setSmoothingWeight(-1.0), std::invalid_argument);
}

// Random coefficients make the check independent of any fit. Unequal interval counts, 2 and 3,
// would expose swapped directions.
TEST(MultilevelApproximation, RefinementKeepsTheSurface)
{
    CoefficientGrid coarse(2, 3);
    std::mt19937 generator(3);
    std::uniform_real_distribution<double> value(-10.0, 10.0);
    for (double& c : coarse.values)
        c = value(generator);
    const Domain domain{0.0, 0.0, 8.0, 6.0};
    const CubicSurface before(std::make_shared<const CoefficientGrid>(coarse), domain);
    const CoefficientGrid fine = refine(coarse);
    ASSERT_EQ(fine.intervalsU(), 4);
    ASSERT_EQ(fine.intervalsV(), 6);
    const CubicSurface after(std::make_shared<const CoefficientGrid>(fine), domain);
    const Function original = [&](double u, double v) { return before.evaluate(u, v); };
    // 37 steps put the inner raster points off the knots, so the comparison looks inside the
    // cells.
    EXPECT_LT(maxError(after, original, 37), 1e-12);
}

// The true surface is a plane with no bending energy, so smoothing pulls the noisy fit towards it.
// The 16 x 16 grid has 361 coefficients for 400 samples, enough to follow much of the noise.
TEST(MultilevelApproximation, RelaxationSmoothsNoiseInThePublishedSurface)
{
    const Function truth = [](double u, double v) { return 100.0 + 0.1 * u + 0.05 * v; };
    std::mt19937 generator(11);
    std::normal_distribution<double> noise(0.0, 5.0);
    ScatteredSamples clean = sampled(truth, 400, 200.0, 200.0);
    // The sample lists are const, so the heights are copied before noise is added; the positions
    // are reused unchanged.
    std::vector<double> noisy = *clean.z;
    for (double& z : noisy)
        z += noise(generator);
    const ScatteredSamples samples(*clean.x, *clean.y, noisy);

    MultilevelApproximation approximation(samples, 1, 1, 5);
    approximation.solve();
    const auto surface = approximation.surface();
    const double rough = maxError(*surface, truth);
    // The weight has to be set first, as relax() builds its equations from the current one.
    approximation.setSmoothingWeight(50.0);
    approximation.relax(200);
    // The surface taken before relaxing shares the grid and shows the result.
    const double smooth = maxError(*surface, truth);
    EXPECT_LT(smooth, 0.6 * rough);
}

TEST(SurfaceFitter, MultilevelFitterSmoothsOnlyWhenAsked)
{
    const Function truth = [](double u, double v) { return 10.0 + std::sin(u / 30.0) * 5.0 + v / 50.0; };
    const ScatteredSamples samples = sampled(truth, 500, 200.0, 100.0);
    const auto fitter = createMultilevelSurfaceFitter();
    // The first two settings ask for 100 iterations, yet weights of 0 and NaN both have to skip
    // them and give equal surfaces.
    const auto plain = fitter->fit(samples, FitSettings{5, 0.0, 100});
    const auto notANumber = fitter->fit(samples, FitSettings{5, std::nan(""), 100});
    const auto smoothed = fitter->fit(samples, FitSettings{5, 1e4, 100});
    for (double u : {13.0, 77.0, 150.0}) {
        EXPECT_DOUBLE_EQ(plain->evaluate(u, 40.0), notANumber->evaluate(u, 40.0));
        EXPECT_NEAR(plain->evaluate(u, 40.0), truth(u, 40.0), 0.01);
    }
    // The heavy weight flattens the sine wave, so a larger error is the sign that smoothing took
    // place.
    EXPECT_GT(maxError(*smoothed, truth), maxError(*plain, truth));
    EXPECT_THROW(fitter->fit(samples, FitSettings{0, 0.0, 0}), std::invalid_argument);
}
