#include "device/hwdata/SensorParams.h"

namespace Utilities {

namespace {

// The first two values of a list; profiles hold two, a shorter list fills
// what it has.
void copyVector(const QList<double>& from, double (&to)[2])
{
    for (int i = 0; i < 2 && i < from.size(); ++i)
        to[i] = from.at(i);
}

} // namespace

SensorParams::SensorParams()
    : SensorParams(currentUserDataDefaults())
{
}

SensorParams::SensorParams(const UserDataDefaults& defaults)
    : laserReadoutDelay(defaults.laserReadOutDelay)
    , m_metersPerLeftMouseUnit(defaults.laserScalingPellomar)
    , m_metersPerRightMouseUnit(defaults.laserScalingPellomar)
    , m_camToLeftMouseAngle(defaults.camToLeftMouseAngle)
    , m_camToRightMouseAngle(defaults.camToRightMouseAngle)
    , m_gyroDegPerStep(defaults.gyroScalingPellomar)
    , m_gyroBias(defaults.gyroBiasPellomar)
{
    copyVector(defaults.camToLeftMouseVec, m_camToLeftMouseVec);
    copyVector(defaults.camToRightMouseVec, m_camToRightMouseVec);
}

void SensorParams::metersPerMouseUnit(double& left, double& right) const
{
    left = m_metersPerLeftMouseUnit;
    right = m_metersPerRightMouseUnit;
}

void SensorParams::setMetersPerMouseUnit(double left, double right)
{
    m_metersPerLeftMouseUnit = left;
    m_metersPerRightMouseUnit = right;
}

void SensorParams::setCamToLeftMouseVec(double x, double y)
{
    m_camToLeftMouseVec[0] = x;
    m_camToLeftMouseVec[1] = y;
}

void SensorParams::setCamToLeftMouseVec(const QList<double>& vector)
{
    copyVector(vector, m_camToLeftMouseVec);
}

void SensorParams::setCamToRightMouseVec(double x, double y)
{
    m_camToRightMouseVec[0] = x;
    m_camToRightMouseVec[1] = y;
}

void SensorParams::setCamToRightMouseVec(const QList<double>& vector)
{
    copyVector(vector, m_camToRightMouseVec);
}

} // namespace Utilities
