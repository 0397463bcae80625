#pragma once

#include <cstdint>

namespace Hal {

// Decides from the laser's surface quality, sample by sample, whether the
// laser-and-gyro scanner is lifted off the page. After a lift the third
// consecutive good sample is the first one reported on the page, unless the
// scanner rotated while lifted, in which case the first good sample is.
//
// One detector serves every laser-and-gyro sensor its sensor factory builds
// (one factory per HAL), so it sees every sample of every scan of that HAL
// in the order the samples are made; it is never reset. Only the
// frame-delivering thread steps it.
class LiftOffDetector {
public:
    enum ELiftState : std::int32_t {
        ELiftState_OnPage = 0,
        ELiftState_Lifted = 1,
        ELiftState_LiftedRotating = 2,
    };

    // One sample: good when its laser quality reaches the laser threshold;
    // rotating when abs(gyroDy) exceeds the rotation threshold. Returns the
    // sample's auxLabel: 1 while lifted, else 0.
    std::int32_t step(std::int32_t sampleId, bool good, bool rotating);

    ELiftState state() const { return m_state; }
    std::int32_t surfaceCount() const { return m_surfaceCount; }
    std::int32_t rotationCount() const { return m_rotationCount; }

private:
    ELiftState m_state = ELiftState_OnPage;
    std::int32_t m_surfaceCount = 0;
    std::int32_t m_rotationCount = 0;
};

} // namespace Hal
