#include "scannersim/MotionCounters.h"

#include <cmath>

namespace scannersim {

void SideData::toWords(std::uint32_t words[3]) const
{
    // The host negates the first laser value it reads from word 4.
    words[0] = std::uint32_t{static_cast<std::uint16_t>(-laserX)}
        | (std::uint32_t{static_cast<std::uint16_t>(laserY)} << 16);
    words[1] = std::uint32_t{static_cast<std::uint16_t>(gyroY)}
        | (std::uint32_t{static_cast<std::uint16_t>(gyroZ)} << 16);
    words[2] = std::uint32_t{buttons} | (std::uint32_t{static_cast<std::uint8_t>(wheel)} << 8)
        | (std::uint32_t{gyroX} << 16) | (std::uint32_t{laserQuality} << 24);
}

MotionCounters::MotionCounters(const MotionParameters& parameters)
    : m_p(parameters)
{
}

void MotionCounters::restart(const PagePose& laserPose, const PagePose& gyroPose)
{
    m_lastLaser = laserPose;
    m_lastGyro = gyroPose;
    m_started = true;
}

SideData MotionCounters::advance(const PagePose& laserPose, const PagePose& gyroPose, bool lifted)
{
    if (!m_started)
        restart(laserPose, gyroPose);
    // The move in metres, along the axes the camera has at the end of it:
    // the host turns the laser's translation by the gyroscope's angle to get
    // the move in the frame the camera had before.
    const double dx = (laserPose.x - m_lastLaser.x) * m_p.metresPerPagePixel;
    const double dy = (laserPose.y - m_lastLaser.y) * m_p.metresPerPagePixel;
    const double c = std::cos(laserPose.phi);
    const double s = std::sin(laserPose.phi);
    const double alongX = c * dx + s * dy;
    const double alongY = -s * dx + c * dy;
    // The host reads translation (dx, -dy) · counts and a turn of
    // -(dz - bias) · step, so the counters run the other way for y and z.
    if (!lifted) {
        m_laserX += alongX / m_p.metresPerLaserCount;
        m_laserY -= alongY / m_p.metresPerLaserCount;
    }
    // The bias is what the gyroscope adds on every sample at rest.
    m_gyroZ += m_p.gyroBias - (gyroPose.phi - m_lastGyro.phi) / m_p.radiansPerGyroStep;
    m_lastLaser = laserPose;
    m_lastGyro = gyroPose;

    m_side.laserX = static_cast<std::int16_t>(
        static_cast<std::uint16_t>(static_cast<std::int64_t>(std::lround(m_laserX))));
    m_side.laserY = static_cast<std::int16_t>(
        static_cast<std::uint16_t>(static_cast<std::int64_t>(std::lround(m_laserY))));
    m_side.gyroZ = static_cast<std::int16_t>(
        static_cast<std::uint16_t>(static_cast<std::int64_t>(std::lround(m_gyroZ))));
    m_side.laserQuality = lifted ? m_p.liftedQuality : m_p.surfaceQuality;
    return m_side;
}

} // namespace scannersim
