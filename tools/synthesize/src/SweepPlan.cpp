#include "synthesize/SweepPlan.h"

#include <scannersim/SweepPath.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace synthesize {

using Utilities::Types::Basic::CovMatrix3;
using Utilities::Types::Basic::CovPose;
using Utilities::Types::Basic::pose2;

namespace {

cv::Point2d rotate(double angle, const cv::Point2d& v)
{
    return {std::cos(angle) * v.x - std::sin(angle) * v.y, std::sin(angle) * v.x + std::cos(angle) * v.y};
}

// The synthesizer's reference point, frame pixel (0, height), and the frame's
// centre pixel.
cv::Point2d referencePixel(const SweepSettings& s)
{
    return {0.0, double(s.frameSize.height)};
}
cv::Point2d centrePixel(const SweepSettings& s)
{
    return {(s.frameSize.width - 1) / 2.0, (s.frameSize.height - 1) / 2.0};
}

} // namespace

CovMatrix3 plannedMotionCovariance()
{
    return CovMatrix3::diagonal(3.935e-4 * 3.935e-4, 3.499e-4 * 3.499e-4, 6.789e-3 * 6.789e-3);
}

namespace {

void checkSettings(const SweepSettings& s)
{
    if (s.frameSize.width <= 0 || s.frameSize.height <= 0 || !(s.pixelSize > 0) || !(s.speed > 0)
        || !(s.frameRate > 0) || s.resolution <= 0 || s.frames < 0)
        throw std::invalid_argument("sweep settings out of range");
}

SweepPlan planAlong(const scannersim::SweepPath& sweep, std::size_t frames, const SweepSettings& s);

} // namespace

SweepPlan planSerpentineSweep(const SweepSettings& s)
{
    checkSettings(s);
    const double halfDiagonal = 0.5 * std::hypot(s.frameSize.width, s.frameSize.height);
    scannersim::SerpentineSweep::Parameters p;
    p.pageWidth = s.pageSize.width;
    p.pageHeight = s.pageSize.height;
    // The turned frame stays on the page, with a little room.
    p.margin = halfDiagonal + 8.0;
    if (p.pageWidth < 2 * p.margin || p.pageHeight < 2 * p.margin)
        throw std::invalid_argument("the page is too small for the frame");
    p.rowSpacing = 0.6 * s.frameSize.height;
    // One frame pixel covers one page pixel.
    p.speed = s.speed / s.pixelSize;
    p.wobble = s.wobble;
    p.wobblePeriod = s.wobblePeriod;
    const scannersim::SerpentineSweep sweep(p);

    std::size_t frames = static_cast<std::size_t>(s.frames);
    if (frames == 0) {
        const double rows = std::max(1.0, std::floor((p.pageHeight - 2 * p.margin) / p.rowSpacing));
        const double pass = rows * (p.pageWidth - 2 * p.margin + p.rowSpacing);
        frames = static_cast<std::size_t>(pass / p.speed * s.frameRate) + 1;
    }
    return planAlong(sweep, frames, s);
}

SweepPlan planWholePageSweep(const SweepSettings& s)
{
    checkSettings(s);
    // The scanner simulator's sweep, its picture on the page being the frame.
    const double pagePixelsPerFramePixel = s.pixelSize * s.resolution / 0.0254;
    scannersim::WholePageSweep::Parameters p
        = scannersim::WholePageSweep::forPage(s.pageSize.width, s.pageSize.height, pagePixelsPerFramePixel);
    p.viewWidth = s.frameSize.width * pagePixelsPerFramePixel;
    p.viewHeight = s.frameSize.height * pagePixelsPerFramePixel;
    p.speed = s.speed * s.resolution / 0.0254;
    p.wobble = s.wobble;
    p.wobblePeriod = s.wobblePeriod;
    if (p.pageWidth < p.viewWidth || p.pageHeight < p.viewHeight)
        throw std::invalid_argument("the page is too small for the frame");
    const scannersim::WholePageSweep sweep(p);
    const std::size_t frames = s.frames > 0 ? static_cast<std::size_t>(s.frames)
                                            : static_cast<std::size_t>(sweep.duration() * s.frameRate) + 1;
    return planAlong(sweep, frames, s);
}

namespace {

SweepPlan planAlong(const scannersim::SweepPath& sweep, std::size_t frames, const SweepSettings& s)
{
    // The page pose of the frame's centre gives the content position of the
    // reference point; the true pose is that point's travel, in metres, in
    // the frame of the first view.
    const cv::Point2d reference = referencePixel(s), centre = centrePixel(s);
    std::vector<cv::Point2d> points(frames);
    std::vector<double> turns(frames);
    for (std::size_t k = 0; k < frames; ++k) {
        const scannersim::PagePose view = sweep.poseAt(k / s.frameRate);
        turns[k] = view.phi;
        points[k] = cv::Point2d(view.x, view.y) - rotate(view.phi, centre - reference);
    }
    SweepPlan plan;
    const double a0 = 0.0 - turns[0]; // never -0 in the motion description
    const cv::Point2d offset = points[0] - rotate(turns[0], reference);
    const double metresPerContentPixel = 0.0254 / s.resolution;
    plan.initialX = offset.x * metresPerContentPixel;
    plan.initialY = offset.y * metresPerContentPixel;
    plan.initialPhi = a0;

    plan.truePoses.reserve(frames);
    plan.motions.reserve(frames);
    for (std::size_t k = 0; k < frames; ++k) {
        const cv::Point2d travel = rotate(a0, points[k] - points[0]) * s.pixelSize;
        // Frame pixels (u, v) are the scanner's (-v, u).
        plan.truePoses.push_back({-travel.y, travel.x, turns[k] - turns[0]});
        CovPose motion;
        motion.covariance = plannedMotionCovariance();
        if (k > 0) {
            const pose2& a = plan.truePoses[k - 1];
            const pose2& b = plan.truePoses[k];
            const cv::Point2d d = rotate(-a.phi, {b.x - a.x, b.y - a.y});
            motion.pose = {d.x, d.y, b.phi - a.phi};
        }
        plan.motions.push_back(motion);
    }
    return plan;
}

} // namespace

PageView viewOf(const SweepPlan& plan, std::size_t frame, const SweepSettings& s)
{
    const cv::Point2d reference = referencePixel(s), centre = centrePixel(s);
    const double pixelsPerMetre = s.resolution / 0.0254;
    const double a0 = plan.initialPhi;
    const cv::Point2d offset(plan.initialX * pixelsPerMetre, plan.initialY * pixelsPerMetre);
    const pose2& t = plan.truePoses.at(frame);
    const cv::Point2d point0 = offset + rotate(-a0, reference);
    const cv::Point2d point = point0 + rotate(-a0, cv::Point2d(t.y, -t.x) * (1.0 / s.pixelSize));
    const double angle = t.phi - a0;
    return {point + rotate(angle, centre - reference), angle};
}

} // namespace synthesize
