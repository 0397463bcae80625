// Sweeps a device-sized window across a synthetic page and sends each frame
// through the modular preprocessor with the engine's default controller
// settings: pass-through colour balance and undistortion, a quarter turn,
// gray conversion, FAST detection under the threshold controller and thinning
// to the reference count. Prints the time, the detection passes, the features
// and the heap allocations per frame once the image pool and the detector's
// work lists have reached their size.
//
//     bench_preproc [frames]

#include "AllocationCounter.h"

#include <preproc/balance/ColorBalancerNull.h>
#include <preproc/pipeline/PreprocessorModular.h>
#include <preproc/pipeline/ThresholdControllerAsymmetric.h>
#include <preproc/undis/UndistorterNull.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>

namespace {

using Clock = std::chrono::steady_clock;
using Utilities::Types::Basic::SharedIplImage;

constexpr int kDeviceWidth = 640;
constexpr int kDeviceHeight = 480;
const imgproc::ImageRegion kCrop{16, 8, 624, 472};
constexpr double kPixelSize = 0.0423; // scan units per pixel

// Print on light paper, BGRA, a little larger than the sweep needs.
cv::Mat makePage(int width, int height)
{
    cv::Mat page(height, width, CV_8UC4, cv::Scalar(215, 212, 220, 255));
    std::mt19937 random(1);
    std::uniform_int_distribution<int> x(0, width - 1), y(0, height - 1), size(3, 14), ink(20, 90);
    for (int i = 0; i < width * height / 600; ++i) {
        const cv::Point origin(x(random), y(random));
        const cv::Scalar colour(ink(random), ink(random), ink(random), 255);
        if (i % 3 == 0)
            cv::rectangle(page, cv::Rect(origin, cv::Size(size(random), size(random))), colour, cv::FILLED);
        else
            cv::line(page, origin, origin + cv::Point(size(random), size(random) / 2), colour, 1);
    }
    cv::GaussianBlur(page, page, cv::Size(3, 3), 0.8);
    return page;
}

// Counts detection passes for the report, forwarding to the real controller.
class CountingController : public pipeline::ThresholdControllerAbstract {
public:
    explicit CountingController(std::shared_ptr<pipeline::ThresholdControllerAbstract> inner)
        : m_inner(std::move(inner))
    {
    }
    void update(int candidates, int count) override
    {
        ++passes;
        m_inner->update(candidates, count);
    }
    int getThreshold() const override { return m_inner->getThreshold(); }
    int getLowerBound() const override { return m_inner->getLowerBound(); }
    int getMaxThreshold() const override { return m_inner->getMaxThreshold(); }
    int getReference() const override { return m_inner->getReference(); }
    void reset() override { m_inner->reset(); }
    std::uint64_t passes = 0;

private:
    std::shared_ptr<pipeline::ThresholdControllerAbstract> m_inner;
};

} // namespace

int main(int argc, char** argv)
{
    const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 300;
    const int warmUp = 20;

    const cv::Mat page = makePage(kDeviceWidth + frames + warmUp, kDeviceHeight + 64);
    auto controller = std::make_shared<CountingController>(pipeline::createThresholdControllerAsymmetric(
        300, 60, 20, 150, 0.01f, 0.001f, 0.0f, 0.04f, 0.001f, 0.0f));
    const auto preprocessor = pipeline::createPreprocessorModular(kCrop, IPL_DEPTH_8U, 4,
        {kPixelSize, 0.0, 0.0, kPixelSize, kPixelSize / 2, kPixelSize / 2}, 3,
        imgproc::createColorBalancerNull(), nullptr, std::make_shared<imgproc::UndistorterNull>(), controller,
        std::make_shared<tracking::FASTCornerDetector>());

    // The device's frame buffer; each frame copies the next window into it,
    // outside the measurement, as decoding would.
    SharedIplImage device = SharedIplImage::create(kDeviceWidth, kDeviceHeight, IPL_DEPTH_8U, 4);
    Clock::duration time{};
    std::uint64_t allocationCount = 0, features = 0, passes = 0;
    for (int i = 0; i < warmUp + frames; ++i) {
        device.resetRoi();
        page(cv::Rect(i, (i / 7) % 64, kDeviceWidth, kDeviceHeight)).copyTo(device.mat());
        const Utilities::PoseImage frame(device, Utilities::Types::Basic::CovPose(), i,
            std::uint64_t(1000 + 40 * i), 0, 1, false, nullptr);
        const bool counted = i >= warmUp;
        const std::uint64_t passesBefore = controller->passes;
        allocations::start();
        const auto started = Clock::now();
        std::size_t found = preprocessor->process(frame)->getFeatureCount();
        const auto elapsed = Clock::now() - started;
        // The result is released inside the count: returning its images to the pool is part of a frame.
        const std::uint64_t allocated = allocations::stop();
        if (counted) {
            time += elapsed;
            allocationCount += allocated;
            features += found;
            passes += controller->passes - passesBefore;
        }
    }

    const double perFrameMs = std::chrono::duration<double, std::milli>(time).count() / frames;
    std::printf("preprocessor, %d x %d device frames, %d frames after %d warm-up\n", kDeviceWidth,
        kDeviceHeight, frames, warmUp);
    std::printf("  time per frame          %8.3f ms  (%.0f frames/s)\n", perFrameMs, 1000.0 / perFrameMs);
    std::printf("  detection passes/frame  %8.2f\n", double(passes) / frames);
    std::printf("  features per frame      %8.1f  (reference 300)\n", double(features) / frames);
    std::printf("  heap allocations/frame  %8.2f\n", double(allocationCount) / frames);
    return 0;
}
