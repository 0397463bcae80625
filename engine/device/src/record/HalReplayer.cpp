/*
 * Replays a fixed sequence of frames in place of live images, taken either from a list in memory
 * or from a read-ahead over a recording. Each getFrontImage call waits for one pacing step, hands
 * out the frame at the cursor and moves the cursor on. Clearing the queue starts the sequence
 * again, and stop, start and clear calls are passed on to the wrapped HAL after the replay's own
 * state is set.
 */
#include "device/record/HalReplayer.h"

#include "device/record/FrameReadAhead.h"

#include <veneer/ErrorCodes.h>

#include <utility>

namespace Hal {

namespace codes = pb_utilities::ErrorCodes;

HalReplayer::HalReplayer(std::shared_ptr<HalAbstract> hal,
    const Utilities::RecorderAbstract::PipelineImageList& frames, Utilities::WallClock& clock)
    : HalAdapter(std::move(hal))
    , ReplayerAbstract(clock)
    , m_frames(Utilities::framesOfKind<Utilities::PoseImage>(frames, "HalReplayer"))
{
    setPacing();
}

HalReplayer::HalReplayer(
    std::shared_ptr<HalAbstract> hal, const PoseImageList& frames, Utilities::WallClock& clock)
    : HalReplayer(
        std::move(hal), Utilities::RecorderAbstract::PipelineImageList(frames.begin(), frames.end()), clock)
{
}

HalReplayer::HalReplayer(std::shared_ptr<HalAbstract> hal,
    std::shared_ptr<const RecordingFrameReader> recording, Utilities::WallClock& clock)
    : HalAdapter(std::move(hal))
    , ReplayerAbstract(clock)
    , m_readAhead(std::make_unique<FrameReadAhead>(std::move(recording)))
{
    setPacing();
}

HalReplayer::~HalReplayer() = default;

void HalReplayer::setPacing()
{
    m_delayMs = kDelayMs;
    m_realTime = false;
    m_stepCounter = -1;
}

std::size_t HalReplayer::frameCount() const
{
    return m_readAhead ? m_readAhead->frameCount() : m_frames.size();
}

int HalReplayer::getFrontImage(ImageSlot& image, bool /*noDrop*/, bool /*blocking*/)
{
    if (m_cursor >= frameCount())
        return codes::HAL_NO_MORE_IMAGES_ERROR;
    // An interrupted wait leaves the cursor and the read-ahead untouched, so the same frame comes
    // next once the steps resume.
    if (!waitForNextStep()) {
        image = boost::none;
        return codes::HAL_STOP_REQUESTED;
    }
    if (m_readAhead)
        image = m_readAhead->take();
    else
        image = *m_frames[m_cursor];
    ++m_cursor;
    return codes::LIFE_IS_PEACHY;
}

int HalReplayer::clearImageQueue()
{
    // take() is given no index, so the read-ahead has to go back together with the cursor.
    m_cursor = 0;
    if (m_readAhead)
        m_readAhead->rewind();
    resumeSteps();
    return m_hal->clearImageQueue();
}

int HalReplayer::requestStop()
{
    interruptSteps();
    return m_hal->requestStop();
}

int HalReplayer::startVideo()
{
    resumeSteps();
    return m_hal->startVideo();
}

} // namespace Hal
