#pragma once

#include "device/hal/HalAdapter.h"

#include <foundation/pose/CovPose.h>

#include <cstdint>

namespace Hal {

// Drops (bounces) frames that moved too little since the last frame it let
// through, so the engine does not spend preprocessing and tracking on
// near-duplicates while the scanner stands still or creeps. The motion of a
// dropped frame is not lost: it is summed and handed on as part of the next
// passing frame's pose. After 9 x maxConsecutiveDiscard tested frames in a
// row a frame passes whatever its motion.
//
// Frame poses are relative motions: x, y in metres, phi in radians. Not
// locked: getFrontImage comes from the scan loop, clearImageQueue between scans.
class HalImageBouncer : public HalAdapter {
public:
    HalImageBouncer(std::int32_t maxConsecutiveDiscard, std::shared_ptr<HalAbstract> hal,
        double minTranslation, double minRotation);
    ~HalImageBouncer() override;

    int clearImageQueue() override;
    // Frames are tested unless noDrop is set, their pose-hint kind is 0, they
    // are lifted off or carry an auxiliary label; a dropped frame is skipped
    // in the wrapped HAL and the next one is asked for.
    int getFrontImage(ImageSlot& image, bool noDrop, bool blocking) override;

    // Adds the frame's motion to the accumulation and replaces the argument
    // by the accumulated pose; true when the frame is to be dropped.
    virtual bool shouldBounce(Utilities::Types::Basic::CovPose& pose);

private:
    void resetAccumulation();

    Utilities::Types::Basic::CovPose m_accumulatedPose;
    std::int32_t m_consecutiveCount = 0;
    double m_minTranslationSquared;
    double m_minRotation;
    std::int32_t m_maxConsecutiveDiscard;
    bool m_initialized = false;
};

} // namespace Hal
