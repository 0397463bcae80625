// Undistorts frames of the scanner's size (a 640 x 480 sensor region, turned
// into 480 columns by 640 rows, four channels) on the CPU, into one output
// image reused for every frame as the pipeline does. Prints how long building
// the maps takes, then the time per frame and the heap allocations per frame
// in steady state. The undistorter itself allocates nothing per frame; what
// is counted are the two scratch buffers cv::remap takes for each stripe it
// works on (so more with more OpenCV threads).
//
//     build/bench/bench_undistort [frames]
//     QP_BENCH_CV_THREADS=1 build/bench/bench_undistort     (OpenCV on one thread)

#include <preproc/undis/UndistorterCpuCombined.h>
#include <preproc/undis/UndistorterCvBase.h>

#include <foundation/frame/SharedIplImage.h>

#include <opencv2/core.hpp>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "AllocationCounter.h"

int main(int argc, char** argv)
{
    using Clock = std::chrono::steady_clock;
    using Utilities::Types::Basic::SharedIplImage;

    const int frames = argc > 1 ? std::atoi(argv[1]) : 1000;
    if (const char* threads = std::getenv("QP_BENCH_CV_THREADS"))
        cv::setNumThreads(std::atoi(threads));
    allocations::start();

    // The sensor region and calibration of a typical scanner, its valid area
    // clipped by a few pixels on each side.
    constexpr int kRoiWidth = 640;
    constexpr int kRoiHeight = 480;
    const imgproc::ImageRegion validRect = {4, 6, kRoiWidth - 4, kRoiHeight - 6};
    const imgproc::Homography tilt = {1.0, 0.01, -2.0, -0.01, 1.0, 3.0, 1e-5, 2e-5, 1.0};
    const imgproc::DistortionCoefficients lens = {-0.12, 0.03, 0.001, -0.0005, 0.0};
    const auto buildStarted = Clock::now();
    imgproc::UndistorterCvBase undistorter(
        kRoiHeight, kRoiWidth, validRect, tilt, lens, 1070.0, 375.0, 120.0);
    const double buildMilliseconds
        = std::chrono::duration<double, std::milli>(Clock::now() - buildStarted).count();

    const SharedIplImage in = SharedIplImage::create(kRoiHeight, kRoiWidth, IPL_DEPTH_8U, 4);
    cv::randu(in.mat(), cv::Scalar::all(0), cv::Scalar::all(256));
    const imgproc::ImageRegion& rect = undistorter.validRect();
    const SharedIplImage out = SharedIplImage::create(rect.x1 - rect.x0, rect.y1 - rect.y0, IPL_DEPTH_8U, 4);

    constexpr int kWarmUp = 20;
    for (int k = 0; k < kWarmUp; ++k)
        undistorter.undistort(in, out);
    const std::uint64_t allocationsBefore = allocations::count();
    const auto started = Clock::now();
    for (int k = 0; k < frames; ++k)
        undistorter.undistort(in, out);
    const double microseconds = std::chrono::duration<double, std::micro>(Clock::now() - started).count();
    const std::uint64_t allocated = allocations::count() - allocationsBefore;
    allocations::stop();

    std::printf("maps for a %d x %d frame built in %.1f ms\n", kRoiHeight, kRoiWidth, buildMilliseconds);
    std::printf("%d frames to %d x %d: %.1f us/frame, %.2f heap allocations/frame (OpenCV threads: %d)\n",
        frames, out.width(), out.height(), microseconds / frames, double(allocated) / frames,
        cv::getNumThreads());

    // The combined undistorter of the scanner models: it reads the device
    // region unturned and colour-corrects in the same pass, on one thread.
    imgproc::UndistorterCpuCombined combined(
        kRoiHeight, kRoiWidth, validRect, tilt, lens, 1070.0, 375.0, 120.0, 0);
    cv::Mat slope(kRoiWidth, kRoiHeight, CV_32FC3, cv::Scalar::all(1.1));
    cv::Mat intercept(kRoiWidth, kRoiHeight, CV_32FC3, cv::Scalar::all(4.0));
    cv::randu(slope, cv::Scalar::all(0.8), cv::Scalar::all(1.4));
    combined.setColorCorrectionMaps(slope, intercept);
    const SharedIplImage device = SharedIplImage::create(kRoiWidth, kRoiHeight, IPL_DEPTH_8U, 4);
    cv::randu(device.mat(), cv::Scalar::all(0), cv::Scalar::all(256));
    for (int k = 0; k < kWarmUp; ++k)
        combined.undistort(device, out);
    allocations::start();
    const auto combinedStarted = Clock::now();
    for (int k = 0; k < frames; ++k)
        combined.undistort(device, out);
    const double combinedMicroseconds
        = std::chrono::duration<double, std::micro>(Clock::now() - combinedStarted).count();
    const std::uint64_t combinedAllocated = allocations::stop();
    std::printf("combined (turn, lens, colour in one pass): %.1f us/frame, %.2f heap allocations/frame, half "
                "of it on a helper thread\n",
        combinedMicroseconds / frames, double(combinedAllocated) / frames);

    combined.setColorCorrectionMaps(cv::Mat(), cv::Mat());
    const auto plainStarted = Clock::now();
    for (int k = 0; k < frames; ++k)
        combined.undistort(device, out);
    std::printf("combined without colour correction: %.1f us/frame\n",
        std::chrono::duration<double, std::micro>(Clock::now() - plainStarted).count() / frames);
    return 0;
}
