/*
 * Turns two sets of calibration samples into a slope and an intercept per pixel and channel.
 * fitSurfaces() fits smooth surfaces through the values sampled over the frame, once for the first
 * set and once for the second; fillTables() then solves, at each covered pixel, for the line that
 * takes both surface values to their targets. The results leave through setCoefficient(), and a
 * final restrictToRectangle() deals with the pixels the samples did not cover. The storage of the
 * tables is left to the derived class.
 */
#include "preproc/balance/ColorBalancerNurbs.h"

#include "BalanceLog.h"

#include <foundation/logging/BaseLogger.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace imgproc {

ColorBalancerNurbs::ColorBalancerNurbs(int width, int height, int channels)
    : m_width(width)
    , m_height(height)
    , m_channels(channels)
{
    if (width < 1 || height < 1)
        throw std::invalid_argument("Colour balancer tables need a size of at least 1 x 1");
}

unsigned ColorBalancerNurbs::boundedLevelCount(unsigned levelCount)
{
    // Our surfaces can be fitted with any number of levels from one up; only
    // the grid size needs a bound, as a corrupt level count would otherwise
    // ask for a lattice of billions of coefficients.
    if (levelCount >= 1 && levelCount <= kMaxLevelCount)
        return levelCount;
    // A count of 0 becomes 1, and one above the limit becomes kMaxLevelCount; the fit goes on with
    // a warning rather than failing.
    const unsigned bounded = std::min(std::max(levelCount, 1u), kMaxLevelCount);
    LoggerSingleton::instance().logWarning(
        kBalanceLogTag, "Colour model level count %u is out of range, using %u", levelCount, bounded);
    return bounded;
}

ColorBalancerNurbs::Surfaces ColorBalancerNurbs::fitSurfaces(const Utilities::SamplingPointList& points,
    const ColorBalanceCalibration& calibration, unsigned levels, const spline::SurfaceFitter& fitter) const
{
    if (points.empty())
        throw std::runtime_error("Colour calibration holds no sampling points");

    const bool fourChannels = m_channels == 4;
    std::vector<double> xs;
    std::vector<double> ys;
    xs.reserve(points.size());
    ys.reserve(points.size());
    for (const Utilities::SamplingPoint& point : points) {
        xs.push_back(double(point.x));
        ys.push_back(double(point.y));
    }
    // The positions are the same for all channels, so the fits share one copy and differ only in
    // z.
    const auto sharedX = std::make_shared<const std::vector<double>>(std::move(xs));
    const auto sharedY = std::make_shared<const std::vector<double>>(std::move(ys));

    Surfaces surfaces;
    // Four-channel frames get a surface for each of the three colours and none for the fourth
    // channel. One-channel frames get a single surface through the mean of the three sampled
    // values: 90, 120 and 150 give 120. That surface uses smoothing factor 0.
    const int fittedChannels = fourChannels ? 3 : 1;
    for (int c = 0; c < fittedChannels; ++c) {
        std::vector<double> zs;
        zs.reserve(points.size());
        for (const Utilities::SamplingPoint& point : points) {
            if (fourChannels)
                zs.push_back(double(float(point.values[std::size_t(c)])));
            else
                zs.push_back(double(
                    (float(point.values[0]) + float(point.values[1]) + float(point.values[2])) / 3.0f));
        }
        spline::ScatteredSamples samples;
        samples.x = sharedX;
        samples.y = sharedY;
        samples.z = std::make_shared<const std::vector<double>>(std::move(zs));

        spline::FitSettings settings;
        settings.levels = int(levels);
        settings.smoothingWeight = double(calibration.smoothingFactors[std::size_t(c)]);
        settings.smoothingIterations = calibration.smoothingIterations;
        try {
            surfaces.push_back(fitter.fit(samples, settings));
        } catch (const std::invalid_argument& error) {
            // Samples the fitter refuses are reported as std::runtime_error, the same type as an
            // empty list, so callers have one type to catch for a bad calibration.
            throw std::runtime_error(std::string("Colour calibration cannot be fitted: ") + error.what());
        }
    }
    return surfaces;
}

void ColorBalancerNurbs::fillTables(const Surfaces& first, const Surfaces& second,
    const std::array<int, 3>& firstTargets, const std::array<int, 3>& secondTargets)
{
    struct Rectangle {
        int x0, y0, x1, y1;
    };
    const std::size_t fittedChannels = std::min(first.size(), second.size());
    std::vector<Rectangle> rectangles;
    for (std::size_t c = 0; c < fittedChannels; ++c) {
        const spline::Domain f = first[c]->domain();
        const spline::Domain s = second[c]->domain();
        // Where both surfaces are defined, and (as the tables end there) inside the table.
        Rectangle r{int(std::max(f.umin, s.umin)), int(std::max(f.vmin, s.vmin)),
            int(std::min(f.umax, s.umax)), int(std::min(f.vmax, s.vmax))};
        r.x0 = std::max(r.x0, 0);
        r.y0 = std::max(r.y0, 0);
        // x1 and y1 are exclusive in the loops below, so the table size itself is a valid upper
        // bound.
        r.x1 = std::min(r.x1, m_width);
        r.y1 = std::min(r.y1, m_height);
        rectangles.push_back(r);
    }
    // Channel 0 decides, as its rectangle is also the one the tables are restricted to at the end.
    // An empty rectangle of another channel just makes its loops do nothing.
    if (rectangles.empty() || rectangles[0].x1 <= rectangles[0].x0 || rectangles[0].y1 <= rectangles[0].y0)
        throw std::runtime_error("Colour calibration samples do not cover the frame");

    long passedThrough = 0;
    for (std::size_t c = 0; c < fittedChannels; ++c) {
        const Rectangle& r = rectangles[c];
        const int range = secondTargets[c] - firstTargets[c];
        for (int y = r.y0; y < r.y1; ++y)
            for (int x = r.x0; x < r.x1; ++x) {
                const double s = second[c]->evaluate(double(x), double(y));
                const double f = first[c]->evaluate(double(x), double(y));
                // The line takes f to the first target and s to the second. With f = 40, s = 200
                // and targets 10 and 250, the slope is 240 / 160 = 1.5 and the intercept 10 - 60 =
                // -50, so 40 becomes 10 and 200 becomes 250.
                float slope = float(range) / float(s - f);
                float intercept = float(firstTargets[c]) - float(double(slope) * f);
                // Equal surfaces divide by zero, which gives infinity, or NaN if the targets are
                // equal too. Besides spoiling pixels, such an entry would make BalanceTableCache
                // reject the stored table on the next load.
                if (!std::isfinite(slope) || !std::isfinite(intercept)) {
                    slope = 1.0f;
                    intercept = 0.0f;
                    ++passedThrough;
                }
                setCoefficient(x, y, int(c), slope, intercept);
            }
    }
    if (passedThrough > 0)
        LoggerSingleton::instance().logWarning(kBalanceLogTag,
            "Dark and bright calibration meet at %ld table entries; those pass their value through",
            passedThrough);

    // This must come after all channels are filled, since it moves and repeats finished entries.
    const Rectangle& r = rectangles[0];
    restrictToRectangle(r.x0, r.y0, r.x1, r.y1);
}

} // namespace imgproc
