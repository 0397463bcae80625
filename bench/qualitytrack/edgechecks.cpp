// The cost of evaluating one descriptor-edge candidate on frames of the
// scanner's size:
//   bench_edgechecks [features] [rounds]   (defaults 300 and 400)
// Two 280 x 624 views of one textured page, the second shifted and turned a
// little; features at strong corners of the page, as detection gives them.
// Printed: the time of one call of each step a candidate can go through
// (descriptors of the older frame, in the cache and out of it, turned
// descriptors of the new frame for a new angle, the whole association with
// a narrow and a wide search window, the alignment error at a few overlaps),
// the mean over the rounds, with the associations found as a check that the
// frames match.
#include "TexturedPage.h"
#include "tracking/match/AlignmentWorkspace.h"
#include "tracking/match/BriefAssociatorQuality.h"
#include "tracking/match/BriefDescriptor.h"
#include "tracking/qualitytrack/GraphImage.h"

#include <opencv2/core.hpp>
#include <opencv2/core/core_c.h>
#include <opencv2/features2d.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using namespace Core::Registration::Matching::FeatureBased;
using Core::CoreTypes::PointFeature;
using Core::Registration::QualityTrack::GraphOptimization::GraphImage;
using Utilities::Types::Basic::affine2;
using Utilities::Types::Basic::CovMatrix3;
using Utilities::Types::Basic::ImageWithTransform;
using Utilities::Types::Basic::pose2;
using Clock = std::chrono::steady_clock;

constexpr int kWidth = 280;
constexpr int kHeight = 624;
constexpr double kPixel = 0.0423;
const affine2 kTransform{kPixel, 0, 0, kPixel, 0, 0};

// The view of the page placed by (x, y, phi) in page pixels, and its
// strongest corners.
std::shared_ptr<GraphImage> view(const cv::Mat& texture, int id, double x, double y, double phi, int features)
{
    const double c = std::cos(phi);
    const double s = std::sin(phi);
    const cv::Matx23d pageFromView(c, -s, x, s, c, y);
    IplImage* gray = cvCreateImage(cvSize(kWidth, kHeight), IPL_DEPTH_8U, 1);
    cv::Mat pixels = cv::cvarrToMat(gray);
    cv::warpAffine(texture, pixels, cv::Mat(pageFromView), pixels.size(),
        cv::INTER_LINEAR | cv::WARP_INVERSE_MAP, cv::BORDER_REFLECT);

    std::vector<cv::KeyPoint> corners;
    cv::FAST(pixels, corners, 10, true);
    std::sort(corners.begin(), corners.end(),
        [](const cv::KeyPoint& a, const cv::KeyPoint& b) { return a.response > b.response; });
    corners.resize(std::min<std::size_t>(corners.size(), std::size_t(features)));
    auto list = std::make_shared<GraphImage::FeatureList>();
    for (const cv::KeyPoint& corner : corners) {
        PointFeature f;
        f.px = int(std::lround(corner.pt.x));
        f.py = int(std::lround(corner.pt.y));
        f.x = kPixel * f.px;
        f.y = kPixel * f.py;
        f.score = int(corner.response);
        list->push_back(f);
    }
    std::sort(
        list->begin(), list->end(), [](const PointFeature& a, const PointFeature& b) { return a.py < b.py; });
    return std::make_shared<GraphImage>(
        id, ImageWithTransform(gray, kTransform, 0), kTransform, 0, 0, 0, 0, list);
}

template <class F> double microseconds(int rounds, F&& f)
{
    const auto start = Clock::now();
    for (int i = 0; i < rounds; ++i)
        f(i);
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count() / rounds;
}

} // namespace

int main(int argc, char** argv)
{
    const int features = argc > 1 ? std::max(10, std::atoi(argv[1])) : 300;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 400;
    cv::setNumThreads(1);
    const cv::Mat texture = benchsupport::texturedPage(1000, 700, 5, 2.0);
    // The new frame sits 60 by 150 pixels off the older one, turned by 0.05.
    const double turn = 0.05;
    auto older = view(texture, 1, 200, 200, 0.0, features);
    auto newer = view(texture, 2, 260, 350, turn, features);
    const pose2 pose{60 * kPixel, 150 * kPixel, turn};
    const CovMatrix3 covariance
        = CovMatrix3::diagonal(std::pow(3 * kPixel, 2), std::pow(3 * kPixel, 2), 4e-4);
    Associator::BriefAssociatorQuality associator(3, 0.7, 0.01);
    const BriefPattern& base = associator.getBasePattern();

    std::printf("frames %d x %d, %zu and %zu features; microseconds per call over %d rounds\n", kWidth,
        kHeight, older->getFeatureCount(), newer->getFeatureCount(), rounds);
    DescriptorTable table = makeDescriptorTable<BriefDescriptor128>();
    std::printf("descriptors, base pattern:          %8.1f\n", microseconds(rounds, [&](int) {
        table.clear();
        computeBriefDescriptors(older->getGrayImage(), *older->getFeatures(), base, table);
    }));
    {
        // As a graph image is described: long after it was made, out of the
        // cache. The caches are flushed by a pass over a large buffer between
        // the timed calls.
        std::vector<unsigned char> flush(std::size_t(256) << 20, 1);
        double total = 0.0;
        unsigned sum = 0;
        const int coldRounds = std::max(1, rounds / 20);
        for (int i = 0; i < coldRounds; ++i) {
            for (std::size_t k = 0; k < flush.size(); k += 64)
                sum += flush[k]++;
            table.clear();
            total += microseconds(1, [&](int) {
                computeBriefDescriptors(older->getGrayImage(), *older->getFeatures(), base, table);
            });
        }
        std::printf("descriptors, base pattern, uncached:%8.1f%s\n", total / coldRounds, sum == 0 ? " " : "");
    }
    std::printf("descriptors, turned pattern:        %8.1f\n", microseconds(rounds, [&](int i) {
        table.clear();
        computeBriefDescriptors(newer->getGrayImage(), *newer->getFeatures(),
            rotateBriefPattern(base, float(turn + 1e-3 * i)), table);
    }));
    AssociationList inliers;
    int found = 0;
    // A new angle each call, close to the last: the new frame's table for it
    // is made again; the older frame's stays in its graph image.
    std::printf("association, a new angle each call: %8.1f", microseconds(rounds, [&](int i) {
        found = associator.associate(
            *older, *newer, pose, covariance, 4, turn + 1e-3 * (i % 20), 0.45 * kPixel, inliers);
    }));
    std::printf("   (%d associations)\n", found);
    std::printf("association, the same angle:        %8.1f", microseconds(rounds, [&](int) {
        found = associator.associate(*older, *newer, pose, covariance, 4, turn, 0.45 * kPixel, inliers);
    }));
    std::printf("   (%d associations)\n", found);
    // As a loop closed late in a page asks: the frame's pose known to tens of
    // pixels, so each feature is looked for in a wide window.
    const CovMatrix3 wide = CovMatrix3::diagonal(std::pow(40 * kPixel, 2), std::pow(40 * kPixel, 2), 4e-3);
    std::printf("association, a wide window:         %8.1f", microseconds(rounds, [&](int) {
        found = associator.associate(*older, *newer, pose, wide, 4, turn, 0.45 * kPixel, inliers);
    }));
    std::printf("   (%d associations)\n", found);

    AlignmentWorkspace workspace;
    for (const double shift : {0.0, 0.5, 0.9}) {
        // The older frame against a copy of itself moved by a share of its size.
        const pose2 moved{shift * kWidth * kPixel * 0.5, shift * kHeight * kPixel, 0.02};
        AlignmentError result;
        const double us = microseconds(
            rounds, [&](int) { result = computeAlignmentError(workspace, *older, *older, moved); });
        std::printf("alignment error, %3.0f %% shift:      %8.1f   (%.0f pixels shared)\n", 100 * shift, us,
            result.normaliser * result.normaliser);
    }
    {
        // As the row beside asks: a strip a quarter of the frame wide, the
        // whole frame long.
        const pose2 beside{0.75 * kWidth * kPixel, 0.0, 0.01};
        AlignmentError result;
        const double us = microseconds(
            rounds, [&](int) { result = computeAlignmentError(workspace, *older, *older, beside); });
        std::printf("alignment error, a strip beside:  %8.1f   (%.0f pixels shared)\n", us,
            result.normaliser * result.normaliser);
    }
    return 0;
}
