// Runs the consensus search and the covariance fit of the inliers over 1000
// synthetic frames of 300 associations, 30 % of them outliers, as the fast
// track sees them: prints microseconds per frame, inliers found against the
// true count, and heap allocations per frame once warm. Then the whole
// frame-to-frame association (descriptors, mutual matching, consensus) along
// a sweep of shifted views of a textured page.

#include "AllocationCounter.h"

#include <tracking/match/BriefAssociatorFast.h>
#include <tracking/match/ProsacEstimator.h>
#include <tracking/match/VariableCovPoseSolver.h>

#include <foundation/util/DefaultShuffle.h>

#include <opencv2/core.hpp>
#include <opencv2/core/core_c.h>
#include <opencv2/imgproc.hpp>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

namespace {

using namespace Core::Registration::Matching::FeatureBased;
using namespace Core::Registration::Matching::FeatureBased::PoseSolver;
using Core::CoreTypes::PointFeature;
using Utilities::Types::Basic::CovMatrix3;
using Utilities::Types::Basic::pose2;

// Lengths are in page units and kPixel is the size of one pixel, so the 10 by 10 area makeFrame
// draws from is 200 pixels wide. 300 associations at a share of 0.3 make 90 outliers and 210
// inliers a frame.
constexpr int kFrames = 1000;
constexpr int kAssociations = 300;
constexpr double kOutlierShare = 0.3;
constexpr double kPixel = 0.05;

// The two point lists run in parallel: association i joins first[i] to second[i], and the outliers
// hold the lowest indices.
struct Frame {
    std::vector<PointFeature> first;
    std::vector<PointFeature> second;
    AssociationList associations;
    int trueInliers = 0;
};

PointFeature at(double x, double y)
{
    PointFeature f;
    f.x = x;
    f.y = y;
    // The cast cuts towards zero: 0.13 / 0.05 = 2.6 gives pixel 2, and a slightly negative
    // coordinate, which motion and noise can produce, gives 0.
    f.px = int(x / kPixel);
    f.py = int(y / kPixel);
    f.score = 40;
    return f;
}

// Draws a small motion, at most 0.5 (10 pixels) along each axis and 0.01 either way in angle, and
// carries random points of the first view into the second by its inverse. The draws share the
// caller's generator, so adding or moving one changes the frames that follow.
Frame makeFrame(std::mt19937& random)
{
    std::uniform_real_distribution<double> coordinate(0.0, 10.0);
    std::normal_distribution<double> noise(0.0, 0.45 * kPixel);
    std::uniform_real_distribution<float> ratio(1.0f, 4.0f);
    const pose2 motion{
        coordinate(random) * 0.05, coordinate(random) * 0.05, (coordinate(random) - 5.0) * 0.002};
    const double c = std::cos(motion.phi);
    const double s = std::sin(motion.phi);
    Frame frame;
    for (int i = 0; i < kAssociations; ++i) {
        const double x = coordinate(random);
        const double y = coordinate(random);
        // Inverse of the motion: subtract the shift, then turn by -phi. With phi 0 and a shift of
        // (0.2, 0.1), the point (1, 1) lands at (0.8, 0.9).
        double u = c * (x - motion.x) + s * (y - motion.y);
        double v = -s * (x - motion.x) + c * (y - motion.y);
        const bool outlier = i < int(kAssociations * kOutlierShare);
        if (outlier) {
            // An outlier's partner is drawn independently of x and y, so it can still fall near
            // the right place by chance; trueInliers leaves it out even then.
            u = coordinate(random);
            v = coordinate(random);
        } else {
            u += noise(random);
            v += noise(random);
            ++frame.trueInliers;
        }
        frame.first.push_back(at(x, y));
        frame.second.push_back(at(u, v));
        // The ratio comes from the same range for both kinds, so it gives no hint of which
        // associations are outliers.
        frame.associations.push_back({i, i, ratio(random)});
    }
    return frame;
}

// A sweep over a smooth random page: view k sits (3k, 2k) pixels into it,
// with the page's grid corners as its features.
std::vector<std::shared_ptr<Core::CoreTypes::FeatureImage>> sweep(int views)
{
    constexpr int kWidth = 320;
    constexpr int kHeight = 240;
    constexpr int kSpacing = 12;
    // Leaves room for the last view: with 40 views its offset is (117, 78), and 117 + 320 = 437
    // stays inside the width of 504, so the crop below never leaves the texture.
    cv::Mat noise(kHeight + 3 * views + 64, kWidth + 3 * views + 64, CV_8UC1);
    cv::RNG(5).fill(noise, cv::RNG::UNIFORM, 0, 256);
    cv::Mat texture;
    cv::GaussianBlur(noise, texture, cv::Size(0, 0), 1.6);
    cv::normalize(texture, texture, 10, 245, cv::NORM_MINMAX);

    std::vector<std::shared_ptr<Core::CoreTypes::FeatureImage>> frames;
    const Utilities::Types::Basic::affine2 transform{kPixel, 0, 0, kPixel, 0, 0};
    for (int k = 0; k < views; ++k) {
        const int ox = 3 * k;
        const int oy = 2 * k;
        IplImage* image = cvCreateImage(cvSize(kWidth, kHeight), IPL_DEPTH_8U, 1);
        // target is a header over image's own pixels. Its size and type match the crop, so copyTo
        // writes into image instead of allocating a new buffer.
        cv::Mat target = cv::cvarrToMat(image);
        texture(cv::Rect(ox, oy, kWidth, kHeight)).copyTo(target);
        const Utilities::Types::Basic::ImageWithTransform gray(image, transform, 0);
        auto features = std::make_shared<Core::CoreTypes::PointFeatureList>();
        // Corners are fixed to the page, not to the view: the one at (12, 12) in view 0 sits at
        // (9, 10) in view 1. Those outside a view are dropped.
        for (int gy = 0; gy < texture.rows; gy += kSpacing)
            for (int gx = 0; gx < texture.cols; gx += kSpacing) {
                const int px = gx - ox;
                const int py = gy - oy;
                if (px >= 0 && py >= 0 && px < kWidth && py < kHeight) {
                    PointFeature f = at(px * kPixel, py * kPixel);
                    // Replaces the pixels at() worked out: px * kPixel / kPixel may round to just
                    // below px, and the cast would then lose a whole pixel.
                    f.px = px;
                    f.py = py;
                    features->push_back(f);
                }
            }
        frames.push_back(std::make_shared<Core::CoreTypes::FeatureImage>(
            gray, Utilities::Types::Basic::CovPose(), 0, k, 0, 0, 0, features, gray));
    }
    return frames;
}

void benchAssociator()
{
    constexpr int kViews = 40;
    constexpr int kRounds = 20;
    const auto frames = sweep(kViews);
    Core::Registration::Matching::FeatureBased::Associator::BriefAssociatorFast associator(3, 0.6, 0.01);
    // The true shift between neighbouring views, (0.15, 0.10), in the sense makeFrame uses: a
    // feature at p in view k - 1 sits at p - step in view k.
    const pose2 step{3 * kPixel, 2 * kPixel, 0};
    const CovMatrix3 covariance
        = CovMatrix3::diagonal(std::pow(1.1 * kPixel, 2), std::pow(1.1 * kPixel, 2), 1.9495514866349354e-06);
    std::vector<AssociationList> hypotheses;
    long associated = 0;
    long features = 0;
    std::uint64_t allocations = 0;
    double seconds = 0.0;
    for (int round = 0; round < kRounds; ++round)
        for (int k = 1; k < kViews; ++k) {
            const auto start = std::chrono::steady_clock::now();
            // start() zeroes the count, so stop() yields this call's allocations alone. The mean
            // covers all 20 * 39 = 780 calls, the first one included.
            allocations::start();
            associated += associator.associate(*frames[std::size_t(k - 1)], *frames[std::size_t(k)], step,
                covariance, 4, 0.45 * kPixel, hypotheses);
            allocations += allocations::stop();
            seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            features += long(frames[std::size_t(k)]->getFeatureCount());
        }
    const int calls = kRounds * (kViews - 1);
    std::printf("frame-to-frame association, %ld features a frame\n", features / calls);
    std::printf("  %.1f us per frame\n", seconds * 1e6 / calls);
    std::printf("  associated %.1f %% of the features\n", 100.0 * double(associated) / double(features));
    std::printf(
        "  heap allocations per frame: %.1f (descriptor table entries)\n", double(allocations) / calls);
}

} // namespace

int main()
{
    std::mt19937 random(11);
    std::vector<Frame> frames;
    frames.reserve(kFrames);
    for (int i = 0; i < kFrames; ++i)
        frames.push_back(makeFrame(random));

    Utilities::seedDefaultGenerator();
    const ProsacEstimator estimator(3, 0.01);
    // A squared distance, four standard deviations of makeFrame's noise: 0.0225 * 4 = 0.09,
    // squared 0.0081.
    const double threshold = std::pow(0.45 * kPixel * 4, 2);
    const VariableCovPoseSolver solver(
        CovMatrix3::diagonal(std::pow(1.1 * kPixel, 2), std::pow(1.1 * kPixel, 2), 1.9495514866349354e-06),
        kPixel);
    AssociationList inliers;
    PointList first;
    PointList second;
    pose2 pose;
    CovMatrix3 covariance;

    // Warm the scratch buffers, then measure.
    for (int round = 0; round < 2; ++round) {
        long found = 0;
        long expected = 0;
        // This local does not hide the namespace of the same name: before :: the compiler ignores
        // variables.
        std::uint64_t allocations = 0;
        const auto start = std::chrono::steady_clock::now();
        allocations::start();
        for (auto& frame : frames) {
            // A copy, so nothing findInliers does to the list reaches the second round. It is made
            // before the count is read: its allocation is left out, its time is not.
            AssociationList associations = frame.associations;
            const std::uint64_t before = allocations::count();
            found += estimator.findInliers(
                frame.first, frame.second, pose2{}, associations, inliers, threshold);
            // clear() keeps the capacity, so refilling these lists in the second round needs no
            // allocation.
            first.clear();
            second.clear();
            for (const auto& a : inliers) {
                first.emplace_back(
                    frame.first[std::size_t(a.firstIndex)].x, frame.first[std::size_t(a.firstIndex)].y);
                second.emplace_back(
                    frame.second[std::size_t(a.secondIndex)].x, frame.second[std::size_t(a.secondIndex)].y);
            }
            solver.solve(first, second, pose, covariance);
            allocations += allocations::count() - before;
            expected += frame.trueInliers;
        }
        allocations::stop();
        const double seconds
            = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (round == 1) {
            std::printf("consensus search and fit, %d associations, %.0f %% outliers\n", kAssociations,
                kOutlierShare * 100);
            std::printf("  %.1f us per frame\n", seconds * 1e6 / kFrames);
            std::printf(
                "  inliers found %.1f %% of the true ones\n", 100.0 * double(found) / double(expected));
            std::printf("  heap allocations per frame: %.2f\n", double(allocations) / kFrames);
        }
    }
    benchAssociator();
    return 0;
}
