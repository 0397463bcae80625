#pragma once

#include <memory>

namespace Hal {
class HalAbstract;
}
namespace rendering {
class BlenderAbstract;
}
namespace Core::Registration::FastTrack {
class FastTrackAbstract;
}
namespace Core::Registration::QualityTrack {
class QualityTrackAbstract;
}

namespace Core {

// Takes the last frames before a lift-off back from every stage that has
// seen them (they were taken while the scanner tilted), so that the fast
// track, the recording, the quality track and the live image agree again.
// Runs on the scan-loop thread; the quality track and the blender receive
// the roll-back as queued requests.
class TimeMachine {
public:
    // qtFrontEnd is not owned and may be null (chains without quality track).
    TimeMachine(std::shared_ptr<Hal::HalAbstract> hal,
        std::shared_ptr<Registration::FastTrack::FastTrackAbstract> fastTrack,
        Registration::QualityTrack::QualityTrackAbstract* qtFrontEnd,
        std::shared_ptr<rendering::BlenderAbstract> blender);

    // 0 lets the fast track decide how many frames go. Returns the number
    // of frames taken back.
    unsigned rollBack(unsigned count);

private:
    std::shared_ptr<Hal::HalAbstract> m_hal;
    std::shared_ptr<Registration::FastTrack::FastTrackAbstract> m_fastTrack;
    Registration::QualityTrack::QualityTrackAbstract* m_qtFrontEnd;
    std::shared_ptr<rendering::BlenderAbstract> m_blender;
};

} // namespace Core
