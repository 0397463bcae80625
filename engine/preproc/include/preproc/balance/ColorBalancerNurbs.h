#pragma once

#include "preproc/balance/ColorBalancerAbstract.h"

#include <device/hwdata/SamplingPoint.h>
#include <spline/Surface.h>
#include <spline/SurfaceFitter.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace imgproc {

// What the shading correction is fitted from: the scanner's dark and bright
// calibration samples, how smooth their surfaces are made, and the output
// levels the two references are mapped to.
struct ColorBalanceCalibration {
    Utilities::SamplingPointList firstSamplingPoints; // dark reference
    Utilities::SamplingPointList secondSamplingPoints; // bright reference
    // Per colour channel, the weight of the surface's bending against the
    // samples in the relaxation after the fit (spline::MultilevelApproximation);
    // 0 (or NaN) for none.
    std::array<float, 3> smoothingFactors{};
    unsigned levelCount = 5; // refinement levels of the surfaces
    unsigned smoothingIterations = 0;
    std::array<int, 3> firstTargets{0, 0, 0};
    std::array<int, 3> secondTargets{250, 250, 250};
};

// A balancer whose slope and intercept tables come from smooth surfaces fitted
// to the calibration: per channel, the dark surface F is mapped to the first
// target and the bright surface S to the second, so
//     slope = (t2 - t1) / (S - F),  intercept = t1 - slope * F.
class ColorBalancerNurbs : public ColorBalancerAbstract {
public:
    // Surfaces are fitted with up to this many levels (a 128 x 128 grid,
    // finer than any lamp's shading needs).
    static constexpr unsigned kMaxLevelCount = 8;

    void apply(const Utilities::Types::Basic::SharedIplImage& source,
        const Utilities::Types::Basic::SharedIplImage& destination) override = 0;
    cv::Mat slope() const override = 0;
    cv::Mat intercept() const override = 0;

    // Slope and intercept of table pixel (x, y) in one channel; the caller
    // stays inside the table.
    virtual void setCoefficient(int x, int y, int channel, float slope, float intercept) = 0;
    // Moves the rectangle [x0, x1) x [y0, y1) of both tables to their top-left
    // corner and fills the rest by repeating its last column and row.
    virtual void restrictToRectangle(int x0, int y0, int x1, int y1) = 0;

    int width() const { return m_width; }
    int height() const { return m_height; }
    int channels() const { return m_channels; }

protected:
    using Surfaces = std::vector<std::shared_ptr<const spline::Surface>>;

    ColorBalancerNurbs(int width, int height, int channels);

    // The calibration's level count within 1 .. kMaxLevelCount, with a
    // warning when it had to be bounded.
    static unsigned boundedLevelCount(unsigned levelCount);
    // One surface per fitted channel (three with four-channel tables, else one
    // over the mean of the three colour values). std::runtime_error when the
    // list is empty or cannot be fitted.
    Surfaces fitSurfaces(const Utilities::SamplingPointList& points,
        const ColorBalanceCalibration& calibration, unsigned levelCount,
        const spline::SurfaceFitter& fitter) const;
    // Writes the coefficients wherever both surfaces of a channel are defined
    // and then restricts the tables to channel 0's rectangle. A pixel where the
    // two surfaces meet has no finite slope and passes its value through.
    // std::runtime_error when the surfaces do not overlap the table.
    void fillTables(const Surfaces& first, const Surfaces& second, const std::array<int, 3>& firstTargets,
        const std::array<int, 3>& secondTargets);

    std::int32_t m_width;
    std::int32_t m_height;
    std::int32_t m_channels; // 1 or 4
};

} // namespace imgproc
