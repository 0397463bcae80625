#pragma once

#include "tracking/fasttrack/FastTrackAdapter.h"

#include <foundation/replay/RecorderAbstract.h>
#include <foundation/replay/ReplayerAbstract.h>

#include <cstddef>
#include <memory>
#include <vector>

namespace Core {

// Instead of tracking, writes the recorded result of the next frame of an
// earlier recording into each frame it is given: pixels (when recorded),
// pose, pose label, frame number and pixel transform. Paced by the replay
// controls: 100 ms before each frame until the speed changes, held while
// paused. The wrapped tracker is not called, so its references stay as they
// were. After the last frame every track throws
// Utilities::Exceptions::NoMoreImagesException (code 3006) until reset,
// which rewinds; a stop (interruptSteps) ends the replay the same way
// without using up a frame.
class FastTrackReplayer : public FastTrackAdapter, public Utilities::ReplayerAbstract {
public:
    static constexpr std::int32_t kDelayMs = 100;

    // Every entry must be a feature image, else std::runtime_error.
    FastTrackReplayer(Registration::FastTrack::FastTrackPtr tracker,
        const Utilities::RecorderAbstract::PipelineImageList& images,
        Utilities::WallClock& clock = Utilities::WallClock::system());

    // A recorded image whose size or format differs from the frame's throws
    // std::runtime_error and leaves the frame and the cursor as they were.
    void track(const FeatureImagePtr& image) override;
    // Rewinds to the first frame, then resets the wrapped tracker.
    void reset() override;

    std::size_t frameCount() const { return m_images.size(); }

private:
    std::vector<std::shared_ptr<Core::CoreTypes::FeatureImage>> m_images;
    std::size_t m_next = 0;
};

} // namespace Core
