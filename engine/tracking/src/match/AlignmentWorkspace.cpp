#include "tracking/match/AlignmentWorkspace.h"

#include "tracking/qualitytrack/GraphImage.h"

#include <opencv2/core.hpp>
#include <opencv2/core/core_c.h>
#include <opencv2/imgproc.hpp>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace Core::Registration::Matching::FeatureBased {

using Utilities::Types::Basic::affine2;
using Utilities::Types::Basic::ImageWithTransform;
using Utilities::Types::Basic::pose2;

namespace {

cv::Mat grayView(const ImageWithTransform& image)
{
    const IplImage* ipl = image.get();
    if (!ipl || ipl->width <= 0 || ipl->height <= 0)
        throw std::runtime_error("computeAlignmentError: a gray image is missing");
    if (ipl->nChannels != 1 || ipl->depth != IPL_DEPTH_8U)
        throw std::runtime_error("computeAlignmentError: gray images must be 8-bit single-channel");
    return cv::cvarrToMat(ipl);
}

} // namespace

AlignmentError computeAlignmentError(AlignmentWorkspace& workspace, const ImageWithTransform& firstGray,
    const affine2& firstTransform, const ImageWithTransform& secondGray, const pose2& pose)
{
    const cv::Mat first = grayView(firstGray);
    const cv::Mat second = grayView(secondGray);
    workspace.warped.create(first.size(), CV_8UC1);
    workspace.mask.create(first.size(), CV_8UC1);
    workspace.affine.create(2, 3, CV_32FC1);

    // M = T^-1 o P o T with T the transform's scales and offsets: pixels of
    // the second image to pixels of the first.
    const double sx = firstTransform.a00;
    const double sy = firstTransform.a11;
    const double ox = firstTransform.tx;
    const double oy = firstTransform.ty;
    const double c = std::cos(pose.phi);
    const double s = std::sin(pose.phi);
    const double offsetX = (c * ox - s * oy + pose.x - ox) / sx;
    const double offsetY = (s * ox + c * oy + pose.y - oy) / sy;
    auto* m = workspace.affine.ptr<float>();
    m[0] = float(c);
    m[1] = float(-s);
    m[2] = float(offsetX);
    m[3] = float(s);
    m[4] = float(c);
    m[5] = float(offsetY);

    workspace.warped.setTo(0);
    cv::warpAffine(second, workspace.warped, workspace.affine, first.size(), cv::INTER_LINEAR,
        cv::BORDER_CONSTANT, cv::Scalar(0));
    cv::compare(workspace.warped, 0, workspace.mask, cv::CMP_GT);

    const double norm = cv::norm(first, workspace.warped, cv::NORM_L2, workspace.mask);
    const int shared = cv::countNonZero(workspace.mask);
    AlignmentError result;
    result.normaliser = std::sqrt(double(shared));
    result.error = shared > 0 ? norm / result.normaliser : std::numeric_limits<double>::infinity();
    return result;
}

AlignmentError computeAlignmentError(AlignmentWorkspace& workspace,
    const QualityTrack::GraphOptimization::GraphImage& first,
    const QualityTrack::GraphOptimization::GraphImage& second, const pose2& pose)
{
    return computeAlignmentError(
        workspace, first.getGrayImage(), first.getTransform(), second.getGrayImage(), pose);
}

} // namespace Core::Registration::Matching::FeatureBased
