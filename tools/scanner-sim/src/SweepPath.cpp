/*
 * Answers where the scanner is on the page at a given time, for several kinds of hand movement.
 * SerpentineSweep works the pose out directly from the time, while WholePageSweep and WaypointPath
 * lay out a timetable in their constructors, which poseAt() searches for the stretch in progress
 * and interpolates. TimedPath wraps another path and limits its clock. None of the poseAt()
 * methods here keeps state between calls, so times may be asked for in any order.
 */
#include "scannersim/SweepPath.h"

#include <algorithm>
#include <cmath>

namespace scannersim {

SerpentineSweep::SerpentineSweep()
    : SerpentineSweep(Parameters{})
{
}

SerpentineSweep::SerpentineSweep(const Parameters& parameters)
    : m_p(parameters)
{
}

PagePose SerpentineSweep::poseAt(double seconds) const
{
    const double rowLength = std::max(1.0, m_p.pageWidth - 2 * m_p.margin);
    const double drop = m_p.rowSpacing;
    const double rows = std::max(1.0, std::floor((m_p.pageHeight - 2 * m_p.margin) / drop));
    // One lap runs every row down and back up again.
    const double leg = rowLength + drop;
    const double lap = 2 * rows * leg;
    // Time becomes distance along the lap, and the second half is folded back onto the first. With
    // rows of 1000, a drop of 200 and 3 rows, a leg is 1200 and a lap 7200; distance 5700 folds to
    // 1500, which is row 1, 300 along, run leftward, so x is the margin + 700.
    double distance = std::fmod(std::max(0.0, seconds) * m_p.speed, lap);
    const bool returning = distance >= lap / 2;
    if (returning)
        distance = lap - distance;
    const double row = std::floor(distance / leg);
    const double along = distance - row * leg;
    PagePose pose;
    const bool rightward = static_cast<long>(row) % 2 == 0;
    if (along < rowLength) {
        pose.x = m_p.margin + (rightward ? along : rowLength - along);
        pose.y = m_p.margin + row * drop;
    } else {
        pose.x = m_p.margin + (rightward ? rowLength : 0);
        pose.y = m_p.margin + row * drop + (along - rowLength);
    }
    pose.phi = m_p.wobble * std::sin(2 * M_PI * seconds / m_p.wobblePeriod);
    return pose;
}

} // namespace scannersim

namespace scannersim {

namespace {

// Share of a row done at share u of its time: speeding up evenly for `ramp`
// of the time, steady, then slowing down evenly to a stop.
double rowProgress(double u, double ramp)
{
    // The lower bound avoids a division by zero, the upper one keeps the two ramps from
    // overlapping. The pieces meet: for a ramp of 0.25 both the first and the steady formula give
    // 1/6 at u = 0.25.
    const double a = std::clamp(ramp, 1e-6, 0.5);
    const double scale = 1.0 / (2 * a * (1 - a));
    if (u < a)
        return u * u * scale;
    if (u > 1 - a)
        return 1 - (1 - u) * (1 - u) * scale;
    return (u - a / 2) / (1 - a);
}

} // namespace

WholePageSweep::WholePageSweep()
    : WholePageSweep(Parameters{})
{
}

WholePageSweep::Parameters WholePageSweep::forPage(
    double pageWidth, double pageHeight, double pagePixelsPerCameraPixel)
{
    // The defaults are for one page pixel per camera pixel.
    Parameters p;
    p.pageWidth = pageWidth;
    p.pageHeight = pageHeight;
    // Only lengths measured in camera pixels are scaled, and speed with them; the page size
    // arrives in page pixels already.
    p.viewWidth *= pagePixelsPerCameraPixel;
    p.viewHeight *= pagePixelsPerCameraPixel;
    p.speed *= pagePixelsPerCameraPixel;
    return p;
}

// Heights of the view's centre, down the page and then back up halfway between those rows. A page
// 3000 high, a view of 600 and an overlap of 0.25 give a range of 300 to 2700 and a spacing of at
// most 450, so 7 rows 400 apart, then 6 more from 2500 up to 500.
std::vector<double> WholePageSweep::rowHeights() const
{
    const double top = m_p.viewHeight / 2;
    const double bottom = std::max(top, m_p.pageHeight - m_p.viewHeight / 2);
    const double spacing = std::max(1.0, m_p.viewHeight * (1 - m_p.rowOverlap));
    // The 1e-9 keeps rounding noise in an exact quotient from adding a row. A page no taller than
    // the view gets one row and no way back.
    const int rows = 1 + static_cast<int>(std::ceil((bottom - top) / spacing - 1e-9));
    const double drop = rows > 1 ? (bottom - top) / (rows - 1) : 0;
    std::vector<double> heights;
    heights.reserve(2 * std::size_t(rows));
    for (int i = 0; i < rows; ++i)
        heights.push_back(top + i * drop);
    for (int i = rows - 2; i >= 0; --i)
        heights.push_back(top + (i + 0.5) * drop);
    return heights;
}

WholePageSweep::WholePageSweep(const Parameters& parameters)
    : m_p(parameters)
{
    const double left = m_p.viewWidth / 2;
    // The view's centre stays half a view inside the page; on a page narrower than the view the
    // rows have no length and take no time.
    const double right = std::max(left, m_p.pageWidth - m_p.viewWidth / 2);
    const std::vector<double> heights = rowHeights();
    double clock = 0;
    PagePose at{left, heights.front(), 0};
    // Chains the legs: start and from are filled in here, so the callers leave them blank, and
    // each leg begins where and when the last one ended.
    const auto add = [&](Leg leg) {
        leg.start = clock;
        leg.from = at;
        clock += leg.seconds;
        at = leg.to;
        m_legs.push_back(leg);
    };
    add(Leg{0, std::max(0.0, m_p.restSeconds), {}, at, false, 0, 0});
    bool rightward = true;
    for (std::size_t row = 0; row < heights.size(); ++row) {
        if (row > 0) {
            const double drop = heights[row] - at.y;
            const double outwards = rightward ? -1 : 1; // the row before ran the other way
            // The turn swings out past the row's end and returns to the same x; its tilt changes
            // sign when the sweep climbs instead of descending.
            add(Leg{0, m_p.turnSeconds, {}, {at.x, heights[row], 0}, true, 0.1 * m_p.viewWidth * outwards,
                m_p.turnTilt * outwards * (drop >= 0 ? 1 : -1)});
        }
        const double length = right - left;
        // The ramps lie within this time, so m_p.speed is the row's mean speed; the steady part
        // runs 1 / (1 - ramp) times as fast.
        add(Leg{0, length / std::max(1e-9, m_p.speed), {}, {rightward ? right : left, heights[row], 0}, false,
            0, 0});
        rightward = !rightward;
    }
    // Over the start of the top row again: from the right across all of
    // it, or from the left to its middle.
    if (heights.size() > 1) {
        // rowHeights() returns an odd number of rows, so the last one ran rightward and this turn
        // swings out to the right.
        const double outwards = rightward ? -1 : 1;
        const double rise = heights.front() - at.y;
        add(Leg{0, m_p.turnSeconds, {}, {at.x, heights.front(), 0}, true, 0.1 * m_p.viewWidth * outwards,
            m_p.turnTilt * outwards * (rise >= 0 ? 1 : -1)});
        const double end = at.x > left ? left : (left + right) / 2;
        add(Leg{0, std::abs(end - at.x) / std::max(1e-9, m_p.speed), {}, {end, at.y, 0}, false, 0, 0});
    }
    add(Leg{0, std::max(0.0, m_p.endRestSeconds), {}, at, false, 0, 0});
    m_duration = clock;
}

PagePose WholePageSweep::poseAt(double seconds) const
{
    const double t = std::clamp(seconds, 0.0, m_duration);
    // Finds the last leg that has started. Legs of no duration share their start with the next one
    // and are passed over; the constructor adds at least the rests, so the list is never empty.
    auto leg = std::upper_bound(
        m_legs.begin(), m_legs.end(), t, [](double time, const Leg& l) { return time < l.start; });
    if (leg != m_legs.begin())
        --leg;
    const double u = leg->seconds > 0 ? std::clamp((t - leg->start) / leg->seconds, 0.0, 1.0) : 1.0;
    PagePose pose;
    if (leg->turn) {
        // Zero with zero slope at both ends and 1 in the middle, so the turn joins the rows, which
        // end at a stop, without a jerk.
        const double bump = std::sin(M_PI * u) * std::sin(M_PI * u);
        pose.x = leg->from.x + leg->bulge * bump;
        pose.y = leg->from.y + (leg->to.y - leg->from.y) * (1 - std::cos(M_PI * u)) / 2;
        pose.phi = leg->tilt * bump;
    } else {
        const double done = rowProgress(u, m_p.ramp);
        pose.x = leg->from.x + (leg->to.x - leg->from.x) * done;
        pose.y = leg->from.y + (leg->to.y - leg->from.y) * done;
    }
    // The wobble starts once the hand moves, so the first picture shows the
    // page as the scan starts.
    const double moving = std::max(0.0, t - m_p.restSeconds);
    pose.phi += m_p.wobble * std::sin(2 * M_PI * moving / m_p.wobblePeriod);
    return pose;
}

} // namespace scannersim

namespace scannersim {

WaypointPath::WaypointPath(const Parameters& parameters)
    : m_p(parameters)
{
    double clock = 0;
    // One start time per point, the first 0. Points (0, 0), (300, 400) and (300, 900) at speed 500
    // start at 0, 1 and 2 seconds.
    for (std::size_t i = 0; i < m_p.points.size(); ++i) {
        if (i > 0)
            clock += std::hypot(m_p.points[i].x - m_p.points[i - 1].x, m_p.points[i].y - m_p.points[i - 1].y)
                / std::max(1e-9, m_p.speed);
        m_starts.push_back(clock);
    }
    m_duration = clock + std::max(0.0, m_p.endRestSeconds);
}

PagePose WaypointPath::poseAt(double seconds) const
{
    if (m_p.points.empty())
        return {};
    const double t = std::clamp(seconds, 0.0, m_duration);
    // The first start is 0 and t is not negative, so next is never the first entry and i - 1 is
    // valid below. Past the last start the path rests on its last point.
    const auto next = std::upper_bound(m_starts.begin(), m_starts.end(), t);
    PagePose pose;
    if (next == m_starts.end()) {
        pose = m_p.points.back();
    } else {
        const std::size_t i = static_cast<std::size_t>(next - m_starts.begin());
        const PagePose& from = m_p.points[i - 1];
        const PagePose& to = m_p.points[i];
        const double u = (t - m_starts[i - 1]) / std::max(1e-9, m_starts[i] - m_starts[i - 1]);
        pose.x = from.x + (to.x - from.x) * u;
        pose.y = from.y + (to.y - from.y) * u;
        // The turn eases in and out, as a wrist turns.
        pose.phi = from.phi + (to.phi - from.phi) * (1 - std::cos(M_PI * u)) / 2;
    }
    pose.phi += m_p.wobble * std::sin(2 * M_PI * t / m_p.wobblePeriod);
    return pose;
}

TimedPath::TimedPath(std::shared_ptr<const SweepPath> path, double seconds)
    : m_path(std::move(path))
    , m_seconds(seconds)
{
}

// After m_seconds the pose stays put, wobble included. std::clamp needs m_seconds to be zero or
// more.
PagePose TimedPath::poseAt(double seconds) const
{
    return m_path->poseAt(std::clamp(seconds, 0.0, m_seconds));
}

} // namespace scannersim
