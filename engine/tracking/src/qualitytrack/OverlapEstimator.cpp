#include "tracking/qualitytrack/OverlapEstimator.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Utilities {

namespace {

struct Point {
    double x;
    double y;
};

// A convex polygon of at most 8 corners: a quadrilateral clipped by the four
// sides of a rectangle gains at most one corner per side. Fixed storage keeps
// the overlap test, which runs for many frames per inserted frame, off the heap.
struct Polygon {
    std::array<Point, 8> points;
    int size = 0;
};

// Sutherland-Hodgman against one half-plane, given by its signed distance.
template <class Distance> Polygon clip(const Polygon& in, Distance distance)
{
    Polygon out;
    for (int i = 0; i < in.size; ++i) {
        const Point& p = in.points[i];
        const Point& q = in.points[(i + 1) % in.size];
        const double dp = distance(p);
        const double dq = distance(q);
        if (dp >= 0.0)
            out.points[out.size++] = p;
        if ((dp >= 0.0) != (dq >= 0.0)) {
            const double t = dp / (dp - dq);
            out.points[out.size++] = {p.x + t * (q.x - p.x), p.y + t * (q.y - p.y)};
        }
    }
    return out;
}

} // namespace

OverlapEstimator::OverlapEstimator(int /*id*/, double width, double height)
    : m_frame(0.0, 0.0, width, height)
    , m_area(width * height)
    , m_gate(2.0 * (width * width + height * height))
{
}

bool OverlapEstimator::overlap(const Types::Basic::pose2& relativePose, double& ratio) const
{
    ratio = 0.0;
    const double x = relativePose.x;
    const double y = relativePose.y;
    if (x * x + y * y > m_gate)
        return false;

    // The inverse of the rigid motion, p -> R(phi)^T (p - (x, y)), maps the
    // other frame's outline into this frame's coordinates.
    const double c = std::cos(relativePose.phi);
    const double s = std::sin(relativePose.phi);
    const double w = m_frame.width();
    const double h = m_frame.height();
    Polygon outline;
    for (const Point& corner : {Point{0.0, 0.0}, Point{w, 0.0}, Point{w, h}, Point{0.0, h}}) {
        const double dx = corner.x - x;
        const double dy = corner.y - y;
        outline.points[outline.size++] = {c * dx + s * dy, -s * dx + c * dy};
    }

    double minX = outline.points[0].x, maxX = minX, minY = outline.points[0].y, maxY = minY;
    for (int i = 1; i < outline.size; ++i) {
        minX = std::min(minX, outline.points[i].x);
        maxX = std::max(maxX, outline.points[i].x);
        minY = std::min(minY, outline.points[i].y);
        maxY = std::max(maxY, outline.points[i].y);
    }
    if (!QRectF(minX, minY, maxX - minX, maxY - minY).intersects(m_frame))
        return false;

    Polygon shared = clip(outline, [](const Point& p) { return p.x; });
    shared = clip(shared, [w](const Point& p) { return w - p.x; });
    shared = clip(shared, [](const Point& p) { return p.y; });
    shared = clip(shared, [h](const Point& p) { return h - p.y; });

    // Shoelace formula; a rigid motion keeps the corners counter-clockwise.
    double twiceArea = 0.0;
    for (int i = 0; i < shared.size; ++i) {
        const Point& p = shared.points[i];
        const Point& q = shared.points[(i + 1) % shared.size];
        twiceArea += p.x * q.y - q.x * p.y;
    }
    if (m_area > 0.0)
        ratio = 0.5 * twiceArea / m_area;
    return ratio > 0.0;
}

} // namespace Utilities
