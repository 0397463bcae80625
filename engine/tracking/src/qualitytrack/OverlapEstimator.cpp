#include "tracking/qualitytrack/OverlapEstimator.h"

#include <QPolygonF>
#include <QTransform>

#include <cmath>

namespace Utilities {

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
    const QTransform inverse(c, -s, s, c, -(c * x + s * y), s * x - c * y);
    const QPolygonF frame(m_frame);
    const QPolygonF outline = inverse.map(frame);
    if (!outline.boundingRect().intersects(m_frame))
        return false;

    const QPolygonF shared = outline.intersected(frame);
    const int n = shared.size();
    double twiceArea = 0.0;
    for (int i = 0; i < n; ++i) {
        const QPointF& p = shared[i];
        const QPointF& q = shared[(i + 1) % n];
        twiceArea += p.x() * q.y() - q.x() * p.y();
    }
    if (m_area > 0.0)
        ratio = 0.5 * twiceArea / m_area;
    return ratio > 0.0;
}

} // namespace Utilities
