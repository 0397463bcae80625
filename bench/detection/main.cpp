// Runs the feature road of one preprocessed frame over a sweep across a
// synthetic page: FAST-9 detection on a 640 x 480 gray frame, binomial
// smoothing, then the 128-bit descriptors a graph image caches and the 64-bit
// ones of frame-to-frame tracking. Prints the time and the heap allocations
// per frame of each step once the work lists have grown to their size.

#include "AllocationCounter.h"

#include <imgproc/detection/FASTCornerDetector.h>
#include <imgproc/processing/Smoothing.h>
#include <tracking/match/BriefDescriptor.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>

namespace {

using namespace Core::Registration::Matching::FeatureBased;
using Clock = std::chrono::steady_clock;
using Utilities::Types::Basic::affine2;
using Utilities::Types::Basic::ImageWithTransform;
using Utilities::Types::Basic::SharedIplImage;

constexpr int kWidth = 640;
constexpr int kHeight = 480;

// Dark strokes and blocks of print on light paper with a little sensor noise.
cv::Mat makePage(int width, int height)
{
    cv::Mat page(height, width, CV_8UC1, cv::Scalar(215));
    std::mt19937 random(1);
    std::uniform_int_distribution<int> x(0, width - 1), y(0, height - 1), size(3, 14), ink(20, 90);
    for (int i = 0; i < width * height / 600; ++i) {
        const cv::Point origin(x(random), y(random));
        if (i % 3 == 0)
            cv::rectangle(page, cv::Rect(origin, cv::Size(size(random), size(random))),
                cv::Scalar(ink(random)), cv::FILLED);
        else
            cv::line(
                page, origin, origin + cv::Point(size(random), size(random) / 2), cv::Scalar(ink(random)), 1);
    }
    cv::Mat noise(height, width, CV_8UC1);
    cv::randn(noise, 0, 3);
    page += noise;
    cv::GaussianBlur(page, page, cv::Size(3, 3), 0.8);
    return page;
}

struct Step {
    const char* name;
    Clock::duration time{};
    std::uint64_t allocations = 0;
    std::uint64_t items = 0;
};

template <class Work> void measure(Step& step, bool counted, Work&& work)
{
    const std::uint64_t before = allocations::count();
    const auto started = Clock::now();
    step.items += work();
    if (counted) {
        step.time += Clock::now() - started;
        step.allocations += allocations::count() - before;
    } else {
        step.items = 0;
    }
}

// Frames run before the figures count, to fill caches and the tables' room.
constexpr int kWarmUp = 20;

} // namespace

void run(const cv::Mat& page, int frames, std::int16_t threshold)
{
    const SharedIplImage frame = SharedIplImage::create(kWidth, kHeight, IPL_DEPTH_8U, 1);
    const ImageWithTransform gray(frame, affine2{0.1, 0.0, 0.0, 0.1, 0.0, 0.0}, 0, 0);

    std::mt19937 engine(0);
    const BriefPattern quality = generateBriefPattern(engine, EBriefSampling_Gaussian, 128);
    const BriefPattern fast = generateBriefPattern(engine, EBriefSampling_Gaussian, 64);
    tracking::FASTCornerDetector detector;
    std::vector<Core::CoreTypes::PointFeature> features;
    DescriptorTable qualityTable = makeDescriptorTable<BriefDescriptor128>();
    DescriptorTable64 fastTable = makeDescriptorTable<BriefDescriptor64>();

    Step detection{"detection"}, smoothing{"smoothing"}, describe128{"descriptors 128"},
        describe64{"descriptors 64"};
    std::uint64_t corners = 0;
    allocations::start();
    for (int k = 0; k < frames; ++k) {
        // The sweep: the frame's window walks across the page (not timed).
        const int offset = k % kWidth;
        page(cv::Rect(offset, (k / 2) % kHeight, kWidth, kHeight)).copyTo(frame.mat());
        const bool counted = k >= kWarmUp;

        measure(detection, counted, [&] {
            features.clear();
            const auto counts = detector.detect(gray, features, threshold);
            if (counted)
                corners += static_cast<std::uint64_t>(counts.first);
            return static_cast<std::uint64_t>(counts.second);
        });
        measure(smoothing, counted, [&] {
            for (int pass = 0; pass < 3; ++pass)
                imgproc::smoothBinomial5(
                    frame.data(), kWidth, kHeight, frame.bytesPerLine(), frame.data(), frame.bytesPerLine());
            imgproc::smoothBinomial3(
                frame.data(), kWidth, kHeight, frame.bytesPerLine(), frame.data(), frame.bytesPerLine());
            return std::uint64_t{1};
        });
        measure(describe128, counted, [&] {
            qualityTable.clear();
            computeBriefDescriptors(gray, features, quality, qualityTable);
            return static_cast<std::uint64_t>(qualityTable.size());
        });
        measure(describe64, counted, [&] {
            fastTable.clear();
            computeBriefDescriptors(gray, features, fast, fastTable);
            return static_cast<std::uint64_t>(fastTable.size());
        });
    }
    allocations::stop();

    const double counted = frames - kWarmUp;
    std::printf("feature road on %d x %d frames, threshold %d, %d frames (first %d not counted)\n", kWidth,
        kHeight, threshold, frames, kWarmUp);
    std::printf("  %.0f segment-test corners per frame\n", double(corners) / counted);
    for (const Step* step : {&detection, &smoothing, &describe128, &describe64})
        std::printf("  %-16s %9.1f us per frame  %8.1f items  %8.2f heap allocations per frame\n", step->name,
            std::chrono::duration<double, std::micro>(step->time).count() / counted,
            double(step->items) / counted, double(step->allocations) / counted);
}

int main(int argc, char** argv)
{
    const int frames = argc > 1 ? std::atoi(argv[1]) : 300;
    if (argc > 3 || frames <= kWarmUp || (argc > 2 && std::atoi(argv[2]) <= 0)) {
        std::fprintf(
            stderr, "usage: bench_detection [frames (more than %d) [threshold (above 0)]]\n", kWarmUp);
        return 2;
    }
    const cv::Mat page = makePage(kWidth * 2, kHeight * 2);
    if (argc > 2) {
        run(page, frames, static_cast<std::int16_t>(std::atoi(argv[2])));
        return 0;
    }
    // OpenCV's segment test allocates a few small buffers per call, and at
    // thresholds up to 20 also a frame-sized one.
    for (const std::int16_t threshold : std::initializer_list<std::int16_t>{15, 25, 40})
        run(page, frames, threshold);
    return 0;
}
