#pragma once

#include "device/hal/HalAdapter.h"
#include "device/record/RecordingFolder.h"
#include "device/record/RecordingFrameReader.h"

#include <foundation/replay/RecorderAbstract.h>
#include <foundation/replay/ReplayerAbstract.h>

#include <cstddef>
#include <memory>

namespace Hal {

class FrameReadAhead;

// Hands out a fixed list of recorded frames instead of the wrapped HAL's,
// one per request, paced like a running scanner: 100 ms before each frame
// until the speed is changed, and held while paused. Everything else
// (opening, hardware data, device answers) comes from the wrapped HAL.
//
// A stop request releases a request that waits in the pacing or while
// paused: it returns HAL_STOP_REQUESTED with no frame, and so does every
// request after it until clearImageQueue or startVideo. Play, pause, step and
// speed come from any thread; requests and clearImageQueue from one thread.
//
// Made from a recording folder, it reads each frame only when it is about to
// be handed out (a few frames ahead, on a thread of its own) and rewinds by
// reading again from the first frame; the frames, their order and their
// pace are those of the loaded list. A frame that cannot be read throws
// that read's std::runtime_error from getFrontImage when it is reached.
class HalReplayer : public HalAdapter, public Utilities::ReplayerAbstract {
public:
    static constexpr std::int32_t kDelayMs = 100;

    // Each entry must be a Utilities::PoseImage; the frames are shared, not
    // copied. The clock paces the frames (tests pass a manual one).
    HalReplayer(std::shared_ptr<HalAbstract> hal,
        const Utilities::RecorderAbstract::PipelineImageList& frames,
        Utilities::WallClock& clock = Utilities::WallClock::system());
    // The frames as loadImageSequence gives them.
    HalReplayer(std::shared_ptr<HalAbstract> hal, const PoseImageList& frames,
        Utilities::WallClock& clock = Utilities::WallClock::system());
    // The frames of a recording folder, read as they are reached.
    HalReplayer(std::shared_ptr<HalAbstract> hal, std::shared_ptr<const RecordingFrameReader> recording,
        Utilities::WallClock& clock = Utilities::WallClock::system());
    ~HalReplayer() override;

    // Rewinds to the first frame.
    int clearImageQueue() override;
    // The next frame (sharing its pixels, sample and encoded frame with the
    // list), or HAL_NO_MORE_IMAGES_ERROR with the slot unchanged after the last.
    int getFrontImage(ImageSlot& image, bool noDrop, bool blocking) override;
    int requestStop() override;
    int startVideo() override;

    std::size_t frameCount() const;

private:
    void setPacing();

    PoseImageList m_frames;
    std::unique_ptr<FrameReadAhead> m_readAhead;
    std::size_t m_cursor = 0;
};

} // namespace Hal
