// Prints, for 640 x 480 frames: how long fitting the colour balancer's tables
// takes for several level counts (about 1200 calibration samples per
// reference), how long loading them from the cache takes, and the time and
// heap allocations per frame of the correction of a four-channel frame and of
// shrinking it by 2 with the resizer.

#include "AllocationCounter.h"

#include <imgproc/processing/Resizer.h>
#include <preproc/balance/ColorBalancerNurbsOpenCV.h>
#include <testsupport/TempDir.h>

#include <opencv2/core.hpp>

#include <chrono>
#include <cstdio>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using Utilities::Types::Basic::SharedIplImage;

constexpr int kWidth = 640;
constexpr int kHeight = 480;

// Keeps the fraction: 1500 microseconds come out as 1.5.
double milliseconds(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// Builds one reference as a grid of points whose values change with the squared distance from the
// frame's centre. A positive falloff darkens towards the edges, a negative one brightens.
Utilities::SamplingPointList samples(double centre, double falloff)
{
    Utilities::SamplingPointList points;
    // A step of 16 gives 40 columns by 30 rows, hence 1200 points.
    for (int y = 0; y < kHeight; y += 16)
        for (int x = 0; x < kWidth; x += 16) {
            // Scales the position to -1 at the left edge and 0 in the middle, so the top left
            // corner has dx * dx + dy * dy = 2.
            const double dx = (x - kWidth / 2.0) / (kWidth / 2.0);
            const double dy = (y - kHeight / 2.0) / (kHeight / 2.0);
            Utilities::SamplingPoint point;
            point.x = short(x);
            point.y = short(y);
            // Each channel falls off by 5 more than the one before, so their surfaces differ. With
            // centre 215 and falloff 45 the corner values are 125, 115 and 105; with 20 and -6
            // they are 32, 22 and 12.
            for (int c = 0; c < 3; ++c)
                point.values[std::size_t(c)]
                    = cv::saturate_cast<uchar>(centre - (falloff + 5 * c) * (dx * dx + dy * dy));
            points.push_back(point);
        }
    return points;
}

} // namespace

int main()
{
    imgproc::ColorBalanceCalibration calibration;
    calibration.firstSamplingPoints = samples(20.0, -6.0);
    calibration.secondSamplingPoints = samples(215.0, 45.0);
    calibration.smoothingFactors = {0.5f, 0.5f, 0.5f};
    calibration.smoothingIterations = 100;

    testsupport::TempDir cache;
    for (unsigned levels : {4u, 5u, 6u, 7u, 8u}) {
        calibration.levelCount = levels;
        // A prefix for each level count keeps the stored tables of one round apart from those of
        // the next.
        const std::string prefix = (cache / ("levels" + std::to_string(levels))).string();
        auto started = Clock::now();
        // The first balancer has to fit and store its tables before the second, built with the
        // same arguments, can load them.
        imgproc::ColorBalancerNurbsOpenCV fitted(kWidth, kHeight, true, calibration, prefix);
        const auto fitTime = Clock::now() - started;
        started = Clock::now();
        imgproc::ColorBalancerNurbsOpenCV loaded(kWidth, kHeight, true, calibration, prefix);
        const auto loadTime = Clock::now() - started;
        // If the second balancer fitted as well, its time is no load time, and the line says so.
        std::printf("levels %u: fit and store %.1f ms, load %.2f ms (%s)\n", levels, milliseconds(fitTime),
            milliseconds(loadTime), loaded.fitted() ? "fitted again!" : "from the cache");
    }

    calibration.levelCount = 5;
    imgproc::ColorBalancerNurbsOpenCV balancer(kWidth, kHeight, true, calibration, "");
    const SharedIplImage frame = SharedIplImage::create(kWidth, kHeight, IPL_DEPTH_8U, 4);
    const SharedIplImage corrected = SharedIplImage::create(kWidth, kHeight, IPL_DEPTH_8U, 4);
    cv::Mat pixels = frame.mat();
    // The upper bound is exclusive, so the bytes range from 0 to 255.
    cv::randu(pixels, 0, 256);

    const auto resizer = imgproc::createResizerOpenCV();
    resizer->configure(kWidth, kHeight, 2.0);
    // The output size is known only after configure(), so the buffer is made here, with 4 bytes
    // per pixel.
    std::vector<std::uint8_t> shrunk(std::size_t(resizer->outputWidth()) * resizer->outputHeight() * 4);

    const int frames = 300;
    // Ten uncounted rounds let both steps set up what they allocate on first use, which would
    // otherwise raise the averages.
    for (int warmUp = 0; warmUp < 10; ++warmUp) {
        balancer.apply(frame, corrected);
        resizer->resize(corrected.data(), corrected.bytesPerLine(), shrunk.data(), 0, 4);
    }
    allocations::start();
    auto started = Clock::now();
    for (int k = 0; k < frames; ++k)
        balancer.apply(frame, corrected);
    const auto applyTime = Clock::now() - started;
    // Read without stopping the counter, which runs on through the resize loop. This share is then
    // subtracted from the final count: 300 here and 900 at the end would leave 600 for resizing,
    // or 2.00 per frame.
    const std::uint64_t applyAllocations = allocations::count();
    started = Clock::now();
    for (int k = 0; k < frames; ++k)
        resizer->resize(corrected.data(), corrected.bytesPerLine(), shrunk.data(), 0, 4);
    const auto resizeTime = Clock::now() - started;
    const std::uint64_t resizeAllocations = allocations::stop() - applyAllocations;

    // The cast to double keeps fractions, so 150 allocations over 300 frames print as 0.50 and not
    // as 0.
    std::printf("correction: %.3f ms per frame, %.2f heap allocations per frame\n",
        milliseconds(applyTime) / frames, double(applyAllocations) / frames);
    std::printf("resize by 2: %.3f ms per frame, %.2f heap allocations per frame\n",
        milliseconds(resizeTime) / frames, double(resizeAllocations) / frames);
    return 0;
}
