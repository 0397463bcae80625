#include "device/sensors/SampleSynchronizer.h"

#include "device/sensors/CounterWrap.h"
#include "device/sensors/SensorBase.h"

#include <algorithm>
#include <cmath>

namespace Hal {

namespace {

// The wireless scanner's product value.
constexpr int kProductKoraWireless = 7;

std::int32_t roundHalfAwayFromZero(float v)
{
    return std::int32_t(v > 0 ? std::floor(v + 0.5f) : std::ceil(v - 0.5f));
}

float clampFraction(float f)
{
    return std::min(1.0f, std::max(0.0f, f));
}

std::int32_t interpolate16(std::int32_t previous, std::int32_t current, float fraction)
{
    const float step = float(wrappedDifference16(previous, current)) * clampFraction(fraction);
    const std::uint32_t sum = std::uint32_t(previous) + std::uint32_t(roundHalfAwayFromZero(step));
    return std::int16_t(std::uint16_t(sum));
}

std::uint8_t interpolate8(std::uint8_t previous, std::uint8_t current, float fraction)
{
    const float step = float(wrappedDifference8(previous, current)) * clampFraction(fraction);
    return std::uint8_t(std::uint32_t(previous) + std::uint32_t(roundHalfAwayFromZero(step)));
}

std::size_t nonNegative(std::int32_t value)
{
    return value > 0 ? std::size_t(value) : 0;
}

} // namespace

SampleSynchronizer::Settings SampleSynchronizer::settingsForProduct(int product)
{
    Settings settings;
    if (product == kProductKoraWireless) {
        // The wireless scanner reads its laser half a frame and its
        // gyroscope a whole frame after the picture.
        settings.imageDelay = 1;
        settings.laserFraction = 0.5f;
    }
    return settings;
}

SampleSynchronizer::SampleSynchronizer(
    std::shared_ptr<SensorBase> sensor, const Settings& settings, const Utilities::WallClock& clock)
    : m_sensor(std::move(sensor))
    , m_settings(settings)
    , m_clock(clock)
    , m_frameRing(nonNegative(settings.imageDelay) + 1)
    , m_extraRing(nonNegative(settings.imageDelay) + 1)
    , m_rawHistory(2)
    , m_composedRing(std::max(nonNegative(settings.laserIndex), nonNegative(settings.gyroIndex)) + 1)
    , m_timeRing(nonNegative(settings.imageDelay) + 1)
{
}

Utilities::_MouseData SampleSynchronizer::compose(
    const Utilities::_MouseData& p, const Utilities::_MouseData& c) const
{
    Utilities::_MouseData n = c;
    if (m_settings.laserFraction != 0.0f) {
        n.laserX = interpolate16(p.laserX, c.laserX, m_settings.laserFraction);
        n.laserY = interpolate16(p.laserY, c.laserY, m_settings.laserFraction);
        n.laserQuality = m_settings.interpolateLaserQuality
            ? interpolate8(p.laserQuality, c.laserQuality, m_settings.laserFraction)
            : std::min(p.laserQuality, c.laserQuality);
    }
    if (m_settings.gyroFraction != 0.0f) {
        n.gyroZ = interpolate16(p.gyroZ, c.gyroZ, m_settings.gyroFraction);
        n.gyroY = interpolate16(p.gyroY, c.gyroY, m_settings.gyroFraction);
        n.gyroX = m_settings.interpolateGyroX ? interpolate8(p.gyroX, c.gyroX, m_settings.gyroFraction)
                                              : std::min(p.gyroX, c.gyroX);
    }
    return n;
}

void SampleSynchronizer::push(
    const Frame& frame, const Extra& extra, const Utilities::_MouseData& raw, std::int32_t flags)
{
    // First use: the rings start full of nothing, the raw history full of
    // this record, so the first composed record is the record itself.
    while (!m_frameRing.full()) {
        m_frameRing.push_front(Frame());
        m_extraRing.push_front(Extra());
        m_timeRing.push_front(0);
    }
    while (!m_rawHistory.full())
        m_rawHistory.push_front(raw);
    while (!m_composedRing.full())
        m_composedRing.push_front(std::nullopt);

    m_rawHistory.push_front(raw);
    m_composedRing.push_front(compose(m_rawHistory[1], m_rawHistory[0]));
    const std::int64_t nowMs = m_clock.now().toMicroseconds() / 1000;
    m_timeRing.push_front(std::uint64_t(nowMs));
    if (raw.noImage != 0) {
        m_frameRing.push_front(Frame());
        m_extraRing.push_front(Extra());
    } else {
        m_frameRing.push_front(frame);
        m_extraRing.push_front(extra);
    }

    const std::size_t delay = nonNegative(m_settings.imageDelay);
    const std::optional<Utilities::_MouseData>& laser = m_composedRing[nonNegative(m_settings.laserIndex)];
    const std::optional<Utilities::_MouseData>& gyro = m_composedRing[nonNegative(m_settings.gyroIndex)];
    if ((!m_frameRing[delay] && !m_extraRing[delay]) || !laser || !gyro) {
        m_outFrame.reset();
        m_outExtra.reset();
        return;
    }

    Utilities::_MouseData paired = raw;
    paired.laserX = laser->laserX;
    paired.laserY = laser->laserY;
    paired.laserQuality = laser->laserQuality;
    paired.gyroZ = gyro->gyroZ;
    paired.gyroY = gyro->gyroY;
    paired.gyroX = gyro->gyroX;

    m_outFrame = m_frameRing[delay];
    m_outExtra = m_extraRing[delay];
    m_outSample = m_sensor->createSensorData(m_previousComposed, paired, flags, m_lastPoseLabel);
    m_outSample->setTimestamp(m_timeRing[delay]);
    m_previousComposed = paired;
    m_lastPoseLabel = m_outSample->poseLabel();
}

} // namespace Hal
