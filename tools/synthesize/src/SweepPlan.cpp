#include "synthesize/SweepPlan.h"

#include <scannersim/CameraModel.h>
#include <scannersim/SimulatedCalibration.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace synthesize {

using Utilities::Types::Basic::CovMatrix3;
using Utilities::Types::Basic::CovPose;
using Utilities::Types::Basic::pose2;

CovMatrix3 plannedMotionCovariance()
{
    return CovMatrix3::diagonal(3.935e-4 * 3.935e-4, 3.499e-4 * 3.499e-4, 6.789e-3 * 6.789e-3);
}

cv::Size viewSize(const SweepSettings& settings)
{
    return scannersim::viewSizeOfFrame(settings.frameSize);
}

Utilities::UserData calibrationFor(const cv::Size& frameSize, double pixelSize)
{
    Utilities::UserData record = scannersim::simulatedCalibration();
    record.roiParams().setRoi(0, 0, frameSize.width, frameSize.height);
    record.undistortionParams().setPixelSize(pixelSize);
    return record;
}

namespace {

void checkSettings(const SweepSettings& s)
{
    if (s.frameSize.width <= 0 || s.frameSize.height <= 0 || !(s.pixelSize > 0) || !(s.speed > 0)
        || !(s.frameRate > 0) || s.resolution <= 0 || s.frames < 0)
        throw std::invalid_argument("sweep settings out of range");
}

// The synthesizer's map for a frame: content position of frame pixel (0, 0)
// and the map's angle A, content = R(-A) (x, y) + offset.
struct ContentMap {
    cv::Point2d offset;
    double angle = 0.0;
};

// The synthesizer's frame F turned a quarter clockwise is the view V:
// frame pixel (x, y) is view pixel (H - 1 - y, x), H being the frame's
// height. Composed with the view's place on the page.
ContentMap contentMapOf(const scannersim::PagePose& view, const SweepSettings& s)
{
    const cv::Matx23d toPage = scannersim::viewToPage(view, viewSize(s));
    const double h1 = s.frameSize.height - 1.0;
    // (x, y) -> view (h1 - y, x) -> page.
    const double m00 = toPage(0, 1), m01 = -toPage(0, 0), m02 = toPage(0, 0) * h1 + toPage(0, 2);
    const double m12 = toPage(1, 0) * h1 + toPage(1, 2);
    return {{m02, m12}, std::atan2(m01, m00)};
}

// The view whose map contentMapOf gives: the map's angle A is the view's
// turn, phi = atan2(-cos A, -sin A), and its offset the page point of frame
// pixel (0, 0), which is view pixel (H - 1, 0).
scannersim::PagePose viewOf(const ContentMap& map, const SweepSettings& s)
{
    const double c = -std::sin(map.angle), sn = -std::cos(map.angle);
    const double h1 = s.frameSize.height - 1.0;
    const cv::Size view = viewSize(s);
    const double tx = map.offset.x - c * h1, ty = map.offset.y - sn * h1;
    const double cx = view.width / 2.0, cy = view.height / 2.0;
    return {tx + c * cx - sn * cy, ty + sn * cx + c * cy, std::atan2(sn, c)};
}

// The camera's motions between the views, as the scanner's motion sensor
// reports them; zero for the first.
std::vector<pose2> cameraMotionsOf(const std::vector<scannersim::PagePose>& views, const SweepSettings& s)
{
    const cv::Point2d centre = scannersim::cameraCentre(calibrationFor(s.frameSize, s.pixelSize));
    std::vector<pose2> motions;
    motions.reserve(views.size());
    if (!views.empty())
        motions.push_back({});
    for (std::size_t k = 1; k < views.size(); ++k)
        motions.push_back(scannersim::cameraMotion(views[k - 1], views[k], centre, s.pixelSize));
    return motions;
}

// The synthesizer's true pose after one more motion, composed as it
// composes it.
void stepTruth(pose2& truth, const pose2& motion)
{
    const double c = std::cos(-truth.phi), sn = std::sin(-truth.phi);
    truth.x += motion.x * c + motion.y * sn;
    truth.y += -motion.x * sn + motion.y * c;
    truth.phi += motion.phi;
}

double wrapped(double angle)
{
    return std::remainder(angle, 2.0 * M_PI);
}

} // namespace

SweepPlan planAlong(const scannersim::SweepPath& path, const SweepSettings& s)
{
    checkSettings(s);
    std::size_t frames = static_cast<std::size_t>(s.frames);
    if (frames == 0) {
        if (!(path.duration() > 0))
            throw std::invalid_argument("a path without end needs a frame count");
        frames = static_cast<std::size_t>(path.duration() * s.frameRate) + 1;
    }
    SweepPlan plan;
    plan.views.reserve(frames);
    for (std::size_t k = 0; k < frames; ++k)
        plan.views.push_back(path.poseAt(k / s.frameRate));

    // The motions are those that take the synthesizer's map from each
    // frame's to the next, undoing its step: with a = -pi/2 - A before the
    // step, f the pixel size and (p, q) = h (cos a, sin a), a motion
    // (dx, dy, dphi) turns A by -dphi and moves the offset by
    // R(a) (dx, dy) / f + (R(dphi) - I) (p, q).
    const double contentPixelsPerMetre = s.resolution / 0.0254;
    const double h = s.frameSize.height;
    std::vector<ContentMap> maps(frames);
    for (std::size_t k = 0; k < frames; ++k)
        maps[k] = contentMapOf(plan.views[k], s);
    plan.initialX = maps[0].offset.x / contentPixelsPerMetre;
    plan.initialY = maps[0].offset.y / contentPixelsPerMetre;
    plan.initialPhi = maps[0].angle;

    plan.motions.reserve(frames);
    plan.truePoses.reserve(frames);
    double angle = maps[0].angle;
    pose2 truth{};
    for (std::size_t k = 0; k < frames; ++k) {
        CovPose motion;
        motion.covariance = plannedMotionCovariance();
        if (k > 0) {
            const double dphi = wrapped(angle - maps[k].angle);
            const double a = -M_PI / 2 - angle;
            const double p = h * std::cos(a), q = h * std::sin(a);
            const double u
                = maps[k].offset.x - maps[k - 1].offset.x - (p * std::cos(dphi) - q * std::sin(dphi) - p);
            const double v
                = maps[k].offset.y - maps[k - 1].offset.y - (p * std::sin(dphi) + q * std::cos(dphi) - q);
            motion.pose = {s.pixelSize * (std::cos(a) * u + std::sin(a) * v),
                s.pixelSize * (-std::sin(a) * u + std::cos(a) * v), dphi};
            angle -= dphi;
            stepTruth(truth, motion.pose);
        }
        plan.motions.push_back(motion);
        plan.truePoses.push_back(truth);
    }
    plan.cameraMotions = cameraMotionsOf(plan.views, s);
    return plan;
}

SweepPlan planFromMotions(double initialX, double initialY, double initialPhi,
    const Hal::CovPoseList& motions, const SweepSettings& s)
{
    checkSettings(s);
    SweepPlan plan;
    plan.initialX = initialX;
    plan.initialY = initialY;
    plan.initialPhi = initialPhi;
    plan.motions = motions;
    // The synthesizer's own steps of its map (HalSynthesizer): each motion
    // moves the frame's reference point, frame pixel (0, height), and turns
    // the frame about it.
    const double contentPixelsPerMetre = s.resolution / 0.0254;
    const double h = s.frameSize.height;
    ContentMap map{{initialX * contentPixelsPerMetre, initialY * contentPixelsPerMetre}, initialPhi};
    pose2 truth{};
    plan.views.reserve(motions.size());
    plan.truePoses.reserve(motions.size());
    for (const CovPose& motion : motions) {
        const double dx = motion.pose.x / s.pixelSize, dy = motion.pose.y / s.pixelSize,
                     dphi = motion.pose.phi;
        stepTruth(truth, motion.pose);
        const double a = -M_PI / 2 - map.angle;
        const double ca = std::cos(a), sa = std::sin(a);
        const double p = h * ca, q = h * sa;
        const double cd = std::cos(dphi), sd = std::sin(dphi);
        map.offset.x += dx * ca - dy * sa + (p * cd - q * sd - p);
        map.offset.y += dx * sa + dy * ca + (p * sd + q * cd - q);
        map.angle -= dphi;
        plan.views.push_back(viewOf(map, s));
        plan.truePoses.push_back(truth);
    }
    plan.cameraMotions = cameraMotionsOf(plan.views, s);
    return plan;
}

SweepPlan planSerpentineSweep(const SweepSettings& s)
{
    checkSettings(s);
    const cv::Size view = viewSize(s);
    const double halfDiagonal = 0.5 * std::hypot(view.width, view.height);
    scannersim::SerpentineSweep::Parameters p;
    p.pageWidth = s.pageSize.width;
    p.pageHeight = s.pageSize.height;
    // The turned view stays on the page, with a little room.
    p.margin = halfDiagonal + 8.0;
    if (p.pageWidth < 2 * p.margin || p.pageHeight < 2 * p.margin)
        throw std::invalid_argument("the page is too small for the frame");
    p.rowSpacing = 0.6 * view.height;
    // One frame pixel covers one page pixel.
    p.speed = s.speed / s.pixelSize;
    p.wobble = s.wobble;
    p.wobblePeriod = s.wobblePeriod;
    const scannersim::SerpentineSweep sweep(p);

    SweepSettings sampled = s;
    if (sampled.frames == 0) {
        const double rows = std::max(1.0, std::floor((p.pageHeight - 2 * p.margin) / p.rowSpacing));
        const double pass = rows * (p.pageWidth - 2 * p.margin + p.rowSpacing);
        sampled.frames = static_cast<int>(pass / p.speed * s.frameRate) + 1;
    }
    return planAlong(sweep, sampled);
}

SweepPlan planWholePageSweep(const SweepSettings& s)
{
    checkSettings(s);
    // The scanner simulator's sweep with this frame's view.
    const cv::Size view = viewSize(s);
    scannersim::WholePageSweep::Parameters p
        = scannersim::WholePageSweep::forPage(s.pageSize.width, s.pageSize.height, 1.0);
    p.viewWidth = view.width;
    p.viewHeight = view.height;
    p.speed = s.speed / s.pixelSize;
    p.wobble = s.wobble;
    p.wobblePeriod = s.wobblePeriod;
    if (p.pageWidth < p.viewWidth || p.pageHeight < p.viewHeight)
        throw std::invalid_argument("the page is too small for the frame");
    return planAlong(scannersim::WholePageSweep(p), s);
}

} // namespace synthesize
