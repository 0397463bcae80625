// Undistorts frames of the scanner's size (a 640 x 480 sensor region, turned
// into 480 columns by 640 rows, four channels) on the GPU in the
// undistorter's private context, into one output image reused for every
// frame as the pipeline does. Prints the time of the first frame (context,
// shader and textures made), then the time per frame and the heap
// allocations per frame in steady state, for the plain and the
// colour-corrected pass. Each frame uploads the input, draws one quad and
// reads the result straight into the output image. Of the heap allocations
// counted, the undistorter's own are the frame's image wrapper and the GL
// dispatch record of binding its context for the call; the rest are the GL
// driver's.
//
//     build/bench/bench_gpu_undistort [frames]

#include <preproc/undis/UndistorterGpu.h>

#include <foundation/frame/SharedIplImage.h>

#include <opencv2/core.hpp>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "AllocationCounter.h"

namespace {

using Clock = std::chrono::steady_clock;
using Utilities::Types::Basic::SharedIplImage;

void run(const char* name, imgproc::UndistorterGpu& undistorter, int frames)
{
    const SharedIplImage in
        = SharedIplImage::create(undistorter.width(), undistorter.height(), IPL_DEPTH_8U, 4);
    cv::randu(in.mat(), cv::Scalar::all(0), cv::Scalar::all(256));
    const imgproc::ImageRegion& rect = undistorter.validRect();
    const SharedIplImage out = SharedIplImage::create(rect.width(), rect.height(), IPL_DEPTH_8U, 4);

    const auto firstStarted = Clock::now();
    undistorter.undistort(in, out);
    const double firstMilliseconds
        = std::chrono::duration<double, std::milli>(Clock::now() - firstStarted).count();

    constexpr int kWarmUp = 20;
    for (int k = 0; k < kWarmUp; ++k)
        undistorter.undistort(in, out);
    const std::uint64_t allocationsBefore = allocations::count();
    const auto started = Clock::now();
    for (int k = 0; k < frames; ++k)
        undistorter.undistort(in, out);
    const double microseconds = std::chrono::duration<double, std::micro>(Clock::now() - started).count();
    const std::uint64_t allocated = allocations::count() - allocationsBefore;

    std::printf("%s: first frame %.1f ms; %d frames to %d x %d: %.1f us/frame, %.2f heap allocations/frame\n",
        name, firstMilliseconds, frames, out.width(), out.height(), microseconds / frames,
        double(allocated) / frames);
}

} // namespace

int main(int argc, char** argv)
{
    const int frames = argc > 1 ? std::atoi(argv[1]) : 300;
    allocations::start();

    // The sensor region and calibration of a typical scanner, its valid area
    // clipped by a few pixels on each side.
    constexpr int kRoiWidth = 640;
    constexpr int kRoiHeight = 480;
    const imgproc::ImageRegion validRect = {4, 6, kRoiWidth - 4, kRoiHeight - 6};
    const imgproc::Homography tilt = {1.0, 0.01, -2.0, -0.01, 1.0, 3.0, 1e-5, 2e-5, 1.0};
    const imgproc::DistortionCoefficients lens = {-0.12, 0.03, 0.001, -0.0005, 0.0};

    imgproc::UndistorterGpu plain(kRoiHeight, kRoiWidth, validRect, tilt, lens, 1070.0, 375.0, 120.0, false);
    run("plain", plain, frames);
    plain.releaseGl();

    imgproc::UndistorterGpu corrected(
        kRoiHeight, kRoiWidth, validRect, tilt, lens, 1070.0, 375.0, 120.0, false);
    cv::Mat slope(kRoiWidth, kRoiHeight, CV_32FC3);
    cv::Mat intercept(kRoiWidth, kRoiHeight, CV_32FC3);
    cv::randu(slope, cv::Scalar::all(0.8), cv::Scalar::all(1.3));
    cv::randu(intercept, cv::Scalar::all(-10.0), cv::Scalar::all(10.0));
    corrected.setColorCorrectionMaps(slope, intercept);
    run("colour-corrected", corrected, frames);
    corrected.releaseGl();

    allocations::stop();
    return 0;
}
