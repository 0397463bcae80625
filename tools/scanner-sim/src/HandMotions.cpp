#include "scannersim/HandMotions.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace scannersim {

namespace {

// The view's centre keeps this far from the page's edges, so that the view,
// 320 x 640 camera pixels turned by up to about 0.15 radians, stays on the page.
constexpr double kSideRoom = 230;
constexpr double kTopRoom = 370;

PagePose at(cv::Size page, double fx, double fy, double phi)
{
    return {kSideRoom + fx * std::max(0.0, page.width - 2 * kSideRoom),
        kTopRoom + fy * std::max(0.0, page.height - 2 * kTopRoom), phi};
}

std::unique_ptr<SweepPath> serpentine(cv::Size page)
{
    // Rows 60 % of the view's height apart, down the page once.
    WaypointPath::Parameters p;
    const double spacing = 0.6 * 640;
    const double top = kTopRoom - 40;
    const double bottom = std::max(top, page.height - top);
    const int rows = 1 + static_cast<int>(std::ceil((bottom - top) / spacing - 1e-9));
    const double drop = rows > 1 ? (bottom - top) / (rows - 1) : 0;
    const double left = kSideRoom, right = std::max(left, page.width - kSideRoom);
    for (int i = 0; i < rows; ++i) {
        const bool rightward = i % 2 == 0;
        p.points.push_back({rightward ? left : right, top + i * drop, 0});
        p.points.push_back({rightward ? right : left, top + i * drop, 0});
    }
    p.speed = 1040;
    p.wobble = 0.08; // a strong wobble: twice the sharpest turn of the whole sweep
    p.wobblePeriod = 1.7;
    return std::make_unique<WaypointPath>(p);
}

std::unique_ptr<SweepPath> handPath(cv::Size page)
{
    // Across the top, a sharp turn down and back across the middle, a
    // diagonal up over what was seen, and a last stroke through the middle.
    WaypointPath::Parameters p;
    p.points = {at(page, 0.0, 0.0, 0.0), at(page, 1.0, 0.05, 0.1), at(page, 0.15, 0.55, -0.08),
        at(page, 1.0, 1.0, 0.05), at(page, 0.0, 1.0, 0.12), at(page, 0.6, 0.1, -0.1),
        at(page, 0.05, 0.45, 0.0), at(page, 0.95, 0.5, 0.08)};
    p.speed = 900;
    p.wobble = 0.02;
    return std::make_unique<WaypointPath>(p);
}

// Another path with its positions scaled by a factor, its times and turns as
// they are.
class ScaledPath : public SweepPath {
public:
    ScaledPath(std::shared_ptr<const SweepPath> path, double scale)
        : m_path(std::move(path))
        , m_scale(scale)
    {
    }
    PagePose poseAt(double seconds) const override
    {
        const PagePose pose = m_path->poseAt(seconds);
        return {pose.x * m_scale, pose.y * m_scale, pose.phi};
    }
    double duration() const override { return m_path->duration(); }

private:
    std::shared_ptr<const SweepPath> m_path;
    double m_scale;
};

} // namespace

const std::vector<MotionKind>& allMotionKinds()
{
    static const std::vector<MotionKind> kinds = {
        MotionKind::WholeSweep, MotionKind::WobblySerpentine, MotionKind::DoubleSpeed, MotionKind::HandPath};
    return kinds;
}

std::string motionKindName(MotionKind kind)
{
    switch (kind) {
    case MotionKind::WholeSweep:
        return "whole";
    case MotionKind::WobblySerpentine:
        return "serpentine";
    case MotionKind::DoubleSpeed:
        return "fast";
    case MotionKind::HandPath:
        return "hand";
    }
    return "motion";
}

std::optional<MotionKind> motionKindNamed(const std::string& name)
{
    for (MotionKind kind : allMotionKinds())
        if (motionKindName(kind) == name)
            return kind;
    return std::nullopt;
}

std::unique_ptr<SweepPath> handMotion(MotionKind kind, cv::Size page, double seconds, double scale)
{
    std::unique_ptr<SweepPath> path;
    switch (kind) {
    case MotionKind::WholeSweep:
        path = std::make_unique<WholePageSweep>(WholePageSweep::forPage(page.width, page.height, scale));
        break;
    case MotionKind::DoubleSpeed: {
        auto p = WholePageSweep::forPage(page.width, page.height, scale);
        p.speed *= 2;
        p.turnSeconds /= 2;
        path = std::make_unique<WholePageSweep>(p);
        break;
    }
    case MotionKind::WobblySerpentine:
    case MotionKind::HandPath: {
        // Laid out in camera pixels, then carried onto the page's pixels.
        const cv::Size inCameraPixels(static_cast<int>(std::lround(page.width / scale)),
            static_cast<int>(std::lround(page.height / scale)));
        path = kind == MotionKind::HandPath ? handPath(inCameraPixels) : serpentine(inCameraPixels);
        if (scale != 1.0)
            path = std::make_unique<ScaledPath>(std::move(path), scale);
        break;
    }
    }
    if (seconds > 0 && (path->duration() <= 0 || seconds < path->duration()))
        path = std::make_unique<TimedPath>(std::move(path), seconds);
    return path;
}

} // namespace scannersim
