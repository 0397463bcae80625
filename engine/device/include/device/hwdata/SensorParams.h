#pragma once

#include "device/hwdata/UserDataDefaults.h"

#include <QList>

namespace boost::serialization {
class access;
}

namespace Utilities {

// Geometry and scaling of the motion sensors.
class SensorParams {
public:
    SensorParams();
    explicit SensorParams(const UserDataDefaults& defaults);

    // Read-out delay of the laser motion sensor; a plain member.
    double laserReadoutDelay = 0.0;

    void metersPerMouseUnit(double& left, double& right) const;
    void setMetersPerMouseUnit(double left, double right);

    float camToLeftMouseAngle() const { return m_camToLeftMouseAngle; }
    void setCamToLeftMouseAngle(float angle) { m_camToLeftMouseAngle = angle; }
    float camToRightMouseAngle() const { return m_camToRightMouseAngle; }
    void setCamToRightMouseAngle(float angle) { m_camToRightMouseAngle = angle; }

    const double* camToLeftMouseVec() const { return m_camToLeftMouseVec; }
    void setCamToLeftMouseVec(double x, double y);
    void setCamToLeftMouseVec(const QList<double>& vector);
    const double* camToRightMouseVec() const { return m_camToRightMouseVec; }
    void setCamToRightMouseVec(double x, double y);
    void setCamToRightMouseVec(const QList<double>& vector);

    void gyroDegPerStep(double& value) const { value = m_gyroDegPerStep; }
    void setGyroDegPerStep(double value) { m_gyroDegPerStep = value; }
    void gyroBias(double& value) const { value = m_gyroBias; }
    void setGyroBias(double value) { m_gyroBias = value; }

    template <class Archive> void serialize(Archive& ar, unsigned int version);

private:
    friend class boost::serialization::access;

    double m_metersPerLeftMouseUnit = 0.0;
    double m_metersPerRightMouseUnit = 0.0;
    float m_camToLeftMouseAngle = 0.0f;
    double m_camToLeftMouseVec[2] = {};
    float m_camToRightMouseAngle = 0.0f;
    double m_camToRightMouseVec[2] = {};
    double m_gyroDegPerStep = 0.0;
    double m_gyroBias = 0.0;
};

} // namespace Utilities
