#pragma once

#include "scannersim/PageTruth.h"
#include "scannersim/SweepPath.h"

#include <cstdint>

namespace scannersim {

// The scanner's motion sensors as the frame's side data reports them: a
// laser sensor at the camera centre counting its translation along the
// axes of the camera's view (which are the host's camera frame: the view's,
// not the delivered frame's), and a gyroscope counting the turn in the
// view's sense (PageTruth.h). Counters are cumulative and wrap (16 bits,
// the gyroscope's x axis 8 bits), exactly as the host's sensor model reads
// them.
struct MotionParameters {
    double metresPerPagePixel = 0.0254 / kPageDotsPerInch; // the simulator sets it from its page
    double metresPerLaserCount = 0.0254 / 800; // an 800 counts-per-inch sensor
    double radiansPerGyroStep = 0.0005;
    int gyroBias = 0;
    std::uint8_t surfaceQuality = 200; // seen on the page
    std::uint8_t liftedQuality = 8; // seen in the air
};

struct SideData {
    std::int16_t laserX = 0;
    std::int16_t laserY = 0;
    std::uint8_t laserQuality = 0;
    std::uint8_t gyroX = 0;
    std::int16_t gyroY = 0;
    std::int16_t gyroZ = 0;
    std::uint8_t buttons = 0xFF; // a bit is 0 while its button is held
    std::int8_t wheel = 0;
    // Words 4 to 6 of the frame information.
    void toWords(std::uint32_t words[3]) const;
};

// The wireless scanner reads its counters after the picture they go with:
// a frame's side data holds the laser as it was half a frame before the
// picture and the gyroscope as it was at the picture before (the host pairs
// a picture with the laser half-way to the next frame's and the next
// frame's gyroscope). The simulator passes those two poses.
class MotionCounters {
public:
    explicit MotionCounters(const MotionParameters& parameters = {});
    // Starts counting at these poses; the counters keep their values.
    void restart(const PagePose& pose) { restart(pose, pose); }
    void restart(const PagePose& laserPose, const PagePose& gyroPose);
    // Advances the laser to laserPose and the gyroscope to gyroPose and
    // returns the counters.
    SideData advance(const PagePose& laserPose, const PagePose& gyroPose, bool lifted);
    // Both at one pose.
    SideData advance(const PagePose& pose, bool lifted) { return advance(pose, pose, lifted); }
    const MotionParameters& parameters() const { return m_p; }

private:
    MotionParameters m_p;
    PagePose m_lastLaser;
    PagePose m_lastGyro;
    bool m_started = false;
    // Exact running totals; the counters are their rounded values, so no
    // rounding error piles up along a sweep.
    double m_laserX = 0;
    double m_laserY = 0;
    double m_gyroZ = 0;
    SideData m_side;
};

} // namespace scannersim
