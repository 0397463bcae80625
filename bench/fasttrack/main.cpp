// Tracks a sweep of synthetic frames (views of one textured page, features on
// a page-fixed grid, predictions off the truth by about two pixels) with the
// binary-descriptor fast track, as the scan loop calls it. Prints
// microseconds per frame, the share of frames measured, the mean and largest
// pose error against the true motion, and heap allocations per frame after
// the first frames warmed the tracker's buffers; then the same for the
// default tracker with its area-matching fallback on a colour sweep where
// every fifth frame is too sparse for descriptors. Frames are made before
// the timing starts.

#include "AllocationCounter.h"
#include "fasttrack/SyntheticSweep.h"

#include <tracking/fasttrack/FastTrack2BinDesc.h>
#include <tracking/fasttrack/FastTrackLKM.h>
#include <tracking/match/VariableCovPoseSolver.h>

#include <foundation/util/DefaultShuffle.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

namespace {

using Core::CoreTypes::FeatureImage;
using Core::Registration::FastTrack::EPoseLabel_BinaryDescriptors;
using Core::Registration::FastTrack::FastTrack2BinDesc;
using Core::Registration::FastTrack::FastTrackLKM;
using Core::Registration::Matching::FeatureBased::Associator::BriefAssociatorFast;
using Core::Registration::Matching::FeatureBased::PoseSolver::VariableCovPoseSolver;
using Utilities::Types::Basic::CovMatrix3;
using Utilities::Types::Basic::CovPose;
using Utilities::Types::Basic::pose2;

constexpr int kFrames = 400;
constexpr int kWarmFrames = 20;

// A wide page, so that the sweep runs long before it turns back.
cv::Mat widePage()
{
    cv::Mat noise(420, 1600, CV_8UC1);
    cv::RNG random(3);
    random.fill(noise, cv::RNG::UNIFORM, 0, 256);
    cv::Mat smooth;
    cv::GaussianBlur(noise, smooth, cv::Size(0, 0), 1.6);
    cv::normalize(smooth, smooth, 10, 245, cv::NORM_MINMAX);
    return smooth;
}

// Back and forth along the page, wandering in y and turning a little.
cv::Matx23d placementAt(int k)
{
    const int period = 2 * 240;
    const int phase = k % period;
    const double along = phase < period / 2 ? phase : period - phase;
    return sweep::placement(0.05 * std::sin(0.03 * k), 60.0 + 5.0 * along, 120.0 + 30.0 * std::sin(0.05 * k));
}

struct SweepFrame {
    std::shared_ptr<FeatureImage> image;
    pose2 truth;
};

// Every fifth frame of this sweep shows too few features for descriptors,
// so the fallback tracker area-matches it.
constexpr int kSparseEvery = 5;
constexpr std::size_t kSparseFeatures = 5;

std::vector<SweepFrame> makeSweep(const cv::Mat& page, const std::vector<cv::Point2d>& grid, bool colour)
{
    std::vector<SweepFrame> frames;
    frames.reserve(kFrames);
    for (int k = 0; k < kFrames; ++k) {
        const cv::Matx23d at = placementAt(k);
        const pose2 truth = k == 0 ? pose2{} : sweep::relativePose(placementAt(k - 1), at);
        const CovPose prediction(
            pose2{truth.x + 0.1, truth.y - 0.075, truth.phi + 0.005}, sweep::predictionCovariance());
        auto features = sweep::viewFeatures(grid, at);
        if (colour && k % kSparseEvery == kSparseEvery - 1)
            features->resize(std::min(features->size(), kSparseFeatures));
        frames.push_back({colour ? sweep::colourFrame(page, at, features, prediction, k)
                                 : sweep::frame(page, at, features, prediction, k),
            truth});
    }
    return frames;
}

} // namespace

int main()
{
    const cv::Mat page = widePage();
    const auto grid = sweep::pageGrid(page);
    const std::vector<SweepFrame> frames = makeSweep(page, grid, false);

    Utilities::seedDefaultGenerator();
    const double sigma = 0.45 * synthetic::kPixel;
    FastTrack2BinDesc tracker(std::make_shared<BriefAssociatorFast>(3, 0.6, 0.01),
        std::make_shared<VariableCovPoseSolver>(
            CovMatrix3::diagonal(sigma * sigma, sigma * sigma, 0.0), synthetic::kPixel),
        10, 1000, 5, sigma, 4);

    int measured = 0;
    double errorSum = 0.0;
    double errorMax = 0.0;
    std::uint64_t allocationsWarm = 0;
    std::size_t features = 0;
    allocations::start();
    const auto start = std::chrono::steady_clock::now();
    for (int k = 0; k < kFrames; ++k) {
        const std::uint64_t before = allocations::count();
        tracker.track(frames[std::size_t(k)].image);
        if (k >= kWarmFrames)
            allocationsWarm += allocations::count() - before;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    allocations::stop();

    for (int k = 1; k < kFrames; ++k) {
        const FeatureImage& frame = *frames[std::size_t(k)].image;
        features += frame.getFeatureCount();
        if (frame.getPoseLabel() != EPoseLabel_BinaryDescriptors)
            continue;
        ++measured;
        const pose2& truth = frames[std::size_t(k)].truth;
        const double error
            = std::hypot(frame.pose().pose.x - truth.x, frame.pose().pose.y - truth.y) / synthetic::kPixel;
        errorSum += error;
        errorMax = std::max(errorMax, error);
    }

    std::printf("binary-descriptor fast track, %d frames of %dx%d, %.0f features per frame\n", kFrames,
        synthetic::kWidth, synthetic::kHeight, double(features) / (kFrames - 1));
    std::printf("  %.1f us per frame\n", seconds * 1e6 / kFrames);
    std::printf("  measured (label 1): %.1f %% of the frames\n", 100.0 * measured / (kFrames - 1));
    std::printf("  translation error: mean %.3f px, largest %.3f px\n", measured ? errorSum / measured : 0.0,
        errorMax);
    std::printf("  heap allocations per frame once warm: %.2f\n",
        double(allocationsWarm) / double(kFrames - kWarmFrames));

    // The association alone on the same (now smoothed) frames, to tell the
    // tracker's own share of the cost from the descriptor search's.
    BriefAssociatorFast associator(3, 0.6, 0.01);
    std::vector<Core::Registration::Matching::FeatureBased::AssociationList> hypotheses;
    std::uint64_t associationAllocations = 0;
    allocations::start();
    const auto associationStart = std::chrono::steady_clock::now();
    for (int k = 1; k < kFrames; ++k) {
        const std::uint64_t before = allocations::count();
        const FeatureImage& frame = *frames[std::size_t(k)].image;
        associator.associate(*frames[std::size_t(k - 1)].image, frame, frame.pose().pose,
            sweep::predictionCovariance(), 4, sigma, hypotheses);
        if (k >= kWarmFrames)
            associationAllocations += allocations::count() - before;
    }
    const double associationSeconds
        = std::chrono::duration<double>(std::chrono::steady_clock::now() - associationStart).count();
    allocations::stop();
    std::printf("  of which association: %.1f us and %.2f heap allocations per frame\n",
        associationSeconds * 1e6 / (kFrames - 1),
        double(associationAllocations) / double(kFrames - kWarmFrames));

    // The default tracker: descriptors with the area-matching fallback, on
    // colour frames of which every fifth is too sparse for descriptors.
    const std::vector<SweepFrame> colourFrames = makeSweep(page, grid, true);
    FastTrackLKM::Params params;
    params.featureSigma = sigma;
    params.pixelSize = synthetic::kPixel;
    FastTrackLKM fallback(std::make_shared<BriefAssociatorFast>(3, 0.6, 0.01),
        std::make_shared<VariableCovPoseSolver>(
            CovMatrix3::diagonal(sigma * sigma, sigma * sigma, 0.0), synthetic::kPixel),
        params);
    std::uint64_t fallbackAllocations = 0;
    allocations::start();
    const auto fallbackStart = std::chrono::steady_clock::now();
    for (int k = 0; k < kFrames; ++k) {
        const std::uint64_t before = allocations::count();
        fallback.track(colourFrames[std::size_t(k)].image);
        if (k >= kWarmFrames)
            fallbackAllocations += allocations::count() - before;
    }
    const double fallbackSeconds
        = std::chrono::duration<double>(std::chrono::steady_clock::now() - fallbackStart).count();
    allocations::stop();
    int areaMatched = 0;
    int sparse = 0;
    int sparseMatched = 0;
    double areaErrorMax = 0.0;
    for (int k = 1; k < kFrames; ++k) {
        const FeatureImage& frame = *colourFrames[std::size_t(k)].image;
        sparse += k % kSparseEvery == kSparseEvery - 1;
        if (frame.getPoseLabel() != Core::Registration::FastTrack::EPoseLabel_LucasKanade)
            continue;
        ++areaMatched;
        sparseMatched += k % kSparseEvery == kSparseEvery - 1;
        const pose2& truth = colourFrames[std::size_t(k)].truth;
        areaErrorMax = std::max(areaErrorMax,
            std::hypot(frame.pose().pose.x - truth.x, frame.pose().pose.y - truth.y) / synthetic::kPixel);
    }
    std::printf("descriptors with area-matching fallback, one frame in %d sparse\n", kSparseEvery);
    std::printf("  %.1f us per frame\n", fallbackSeconds * 1e6 / kFrames);
    // A sparse reference leaves the frame after it to area matching too.
    std::printf("  area-matched (label 3): %d frames, %d of the %d sparse ones; largest error %.3f px\n",
        areaMatched, sparseMatched, sparse, areaErrorMax);
    std::printf("  heap allocations per frame once warm: %.2f\n",
        double(fallbackAllocations) / double(kFrames - kWarmFrames));
    return 0;
}
