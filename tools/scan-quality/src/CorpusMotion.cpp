#include "scanquality/CorpusCheck.h"

#include <algorithm>
#include <cmath>

namespace scanquality {

namespace {

using scannersim::PagePose;

// The view's centre keeps this far from the page's edges, so that the view,
// 320 x 640 page pixels turned by up to about 0.15 radians, stays on the page.
constexpr double kSideRoom = 230;
constexpr double kTopRoom = 370;

PagePose at(cv::Size page, double fx, double fy, double phi)
{
    return {kSideRoom + fx * std::max(0.0, page.width - 2 * kSideRoom),
        kTopRoom + fy * std::max(0.0, page.height - 2 * kTopRoom), phi};
}

std::shared_ptr<scannersim::SweepPath> serpentine(cv::Size page)
{
    // Rows 60 % of the view's height apart, down the page once.
    scannersim::WaypointPath::Parameters p;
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
    return std::make_shared<scannersim::WaypointPath>(p);
}

std::shared_ptr<scannersim::SweepPath> handPath(cv::Size page)
{
    // Across the top, a sharp turn down and back across the middle, a
    // diagonal up over what was seen, and a last stroke through the middle.
    scannersim::WaypointPath::Parameters p;
    p.points = {at(page, 0.0, 0.0, 0.0), at(page, 1.0, 0.05, 0.1), at(page, 0.15, 0.55, -0.08),
        at(page, 1.0, 1.0, 0.05), at(page, 0.0, 1.0, 0.12), at(page, 0.6, 0.1, -0.1),
        at(page, 0.05, 0.45, 0.0), at(page, 0.95, 0.5, 0.08)};
    p.speed = 900;
    p.wobble = 0.02;
    return std::make_shared<scannersim::WaypointPath>(p);
}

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

std::shared_ptr<scannersim::SweepPath> corpusMotion(MotionKind kind, cv::Size page, double seconds)
{
    std::shared_ptr<scannersim::SweepPath> path;
    switch (kind) {
    case MotionKind::WholeSweep:
        path = std::make_shared<scannersim::WholePageSweep>(
            scannersim::WholePageSweep::forPage(page.width, page.height, 1.0));
        break;
    case MotionKind::DoubleSpeed: {
        auto p = scannersim::WholePageSweep::forPage(page.width, page.height, 1.0);
        p.speed *= 2;
        p.turnSeconds /= 2;
        path = std::make_shared<scannersim::WholePageSweep>(p);
        break;
    }
    case MotionKind::WobblySerpentine:
        path = serpentine(page);
        break;
    case MotionKind::HandPath:
        path = handPath(page);
        break;
    }
    if (seconds > 0 && (path->duration() <= 0 || seconds < path->duration()))
        path = std::make_shared<scannersim::TimedPath>(path, seconds);
    return path;
}

} // namespace scanquality
