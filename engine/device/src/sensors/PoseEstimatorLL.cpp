#include "device/sensors/PoseEstimatorLL.h"

#include "device/sensors/SensorLL.h"

#include <cmath>

namespace Hal {

using Utilities::Types::Basic::CovPose;

PoseEstimatorLL::Transform PoseEstimatorLL::sensorTransform(double scaling, double angle)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    return {scaling * c, -scaling * s, scaling * s, scaling * c};
}

PoseEstimatorLL::PoseEstimatorLL(const SensorLLParams& params)
    : m_params(params)
    , m_rightTransform(sensorTransform(params.rightScaling, params.rightAngle))
    , m_leftTransform(sensorTransform(params.leftScaling, params.leftAngle))
{
}

CovPose PoseEstimatorLL::estimate(const std::shared_ptr<SensorDataBase>& sample) const
{
    const auto* s = dynamic_cast<const SensorDataLL*>(sample.get());
    if (!s)
        return CovPose();

    const Transform& r = m_rightTransform;
    const Transform& l = m_leftTransform;
    const double uRx = r.a00 * s->laser1Dx() + r.a01 * s->laser1Dy();
    const double uRy = r.a10 * s->laser1Dx() + r.a11 * s->laser1Dy();
    const double uLx = l.a00 * s->laser2Dx() + l.a01 * s->laser2Dy();
    const double uLy = l.a10 * s->laser2Dx() + l.a11 * s->laser2Dy();

    const double pRx = m_params.rightOffsetX, pRy = m_params.rightOffsetY;
    const double pLx = m_params.leftOffsetX, pLy = m_params.leftOffsetY;
    const double dx = pRx - pLx;
    const double dy = pRy - pLy;
    const double baseline = dx * dx + dy * dy;

    // The small rotation that turns the line between the sensors into that
    // line plus the difference of their displacements. Sensors calibrated to
    // one place measure no rotation.
    const double phi = baseline > 0.0 ? (dx * (uRy - uLy) - dy * (uRx - uLx)) / baseline : 0.0;
    // The mean displacement, less what the rotation about the camera's
    // origin gives the sensors' midpoint.
    const double x = (uRx + uLx) / 2 + phi * (pRy + pLy) / 2;
    const double y = (uRy + uLy) / 2 - phi * (pRx + pLx) / 2;
    return CovPose({x, y, phi}, m_params.baseCovariance);
}

} // namespace Hal
