#pragma once

#include "match/SyntheticFrames.h"

#include <imgproc/frames/FeatureImage.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

// A scanner sweep over one textured page: each frame is a view of the page
// with features on a grid fixed to the page, so that consecutive frames see
// the same page points and their true relative motion is known.
namespace sweep {

using Utilities::Types::Basic::CovMatrix3;
using Utilities::Types::Basic::CovPose;
using Utilities::Types::Basic::pose2;

// Features closer to the image edge than this get no descriptor.
constexpr int kFeatureBorder = 20;

// A view's placement on the page, turned about its centre.
inline cv::Matx23d placement(double angle, double x, double y)
{
    return synthetic::turned(angle, x, y);
}

// Page points on a grid over the whole page, offset by a fraction of the
// spacing to make points that lie on no other grid. Each point is jittered
// by up to a pixel: on an exact grid the features' rounding to whole pixels
// would err alike everywhere and bias the measured motion.
inline std::vector<cv::Point2d> pageGrid(const cv::Mat& page, double spacing = 9.0, double offset = 0.0)
{
    std::mt19937 random(5);
    std::uniform_real_distribution<double> jitter(-1.0, 1.0);
    std::vector<cv::Point2d> points;
    for (double y = offset; y < page.rows; y += spacing)
        for (double x = offset; x < page.cols; x += spacing)
            points.emplace_back(x + jitter(random), y + jitter(random));
    return points;
}

// The motion of view b relative to view a in frame coordinates: a point of
// b at p lies at R p + (x, y) in a.
inline pose2 relativePose(const cv::Matx23d& a, const cv::Matx23d& b)
{
    const cv::Matx33d fa(a(0, 0), a(0, 1), a(0, 2), a(1, 0), a(1, 1), a(1, 2), 0, 0, 1);
    const cv::Matx33d fb(b(0, 0), b(0, 1), b(0, 2), b(1, 0), b(1, 1), b(1, 2), 0, 0, 1);
    const cv::Matx33d m = fa.inv() * fb;
    return pose2{synthetic::kPixel * m(0, 2), synthetic::kPixel * m(1, 2), std::atan2(m(1, 0), m(0, 0))};
}

inline CovMatrix3 predictionCovariance(double pixels = 3.0, double angle = 0.02)
{
    const double s = pixels * synthetic::kPixel;
    return CovMatrix3::diagonal(s * s, s * s, angle * angle);
}

// Features of the view at the page points that fall inside it, away from
// its edges, sorted by row.
inline std::shared_ptr<Core::CoreTypes::PointFeatureList> viewFeatures(
    const std::vector<cv::Point2d>& points, const cv::Matx23d& pageFromView)
{
    auto inside = synthetic::features(points, pageFromView);
    auto list = std::make_shared<Core::CoreTypes::PointFeatureList>();
    for (const auto& f : *inside.list)
        if (f.px >= kFeatureBorder && f.py >= kFeatureBorder && f.px < synthetic::kWidth - kFeatureBorder
            && f.py < synthetic::kHeight - kFeatureBorder)
            list->push_back(f);
    return list;
}

// A frame of the view with the given features and predicted motion. The
// frame image and the gray image share the pixels, as preprocessing leaves
// them for tracking.
inline std::shared_ptr<Core::CoreTypes::FeatureImage> frame(const cv::Mat& page,
    const cv::Matx23d& pageFromView, const std::shared_ptr<Core::CoreTypes::PointFeatureList>& features,
    const CovPose& prediction, int frameNumber, int hintKind = 0)
{
    const auto gray = synthetic::grayImage(synthetic::view(page, pageFromView));
    return std::make_shared<Core::CoreTypes::FeatureImage>(
        gray, prediction, 0, frameNumber, std::uint64_t(frameNumber), 0, hintKind, features, gray);
}

// The same frame with a four-channel BGRA frame image beside its gray
// image, as the camera path delivers it.
inline std::shared_ptr<Core::CoreTypes::FeatureImage> colourFrame(const cv::Mat& page,
    const cv::Matx23d& pageFromView, const std::shared_ptr<Core::CoreTypes::PointFeatureList>& features,
    const CovPose& prediction, int frameNumber)
{
    const cv::Mat pixels = synthetic::view(page, pageFromView);
    IplImage* colour = cvCreateImage(cvSize(pixels.cols, pixels.rows), IPL_DEPTH_8U, 4);
    cv::Mat target = cv::cvarrToMat(colour);
    cv::cvtColor(pixels, target, cv::COLOR_GRAY2BGRA);
    const Utilities::Types::Basic::ImageWithTransform image(colour, synthetic::pixelToFrame(), frameNumber);
    return std::make_shared<Core::CoreTypes::FeatureImage>(image, prediction, 0, frameNumber,
        std::uint64_t(frameNumber), 0, 0, features, synthetic::grayImage(pixels));
}

// The placement of frame k of a sweep to the right and slightly down,
// turning slowly.
inline cv::Matx23d sweepPlacement(int k)
{
    return placement(0.004 * k, 60.0 + 5.0 * k, 100.0 + 1.5 * k);
}

} // namespace sweep
