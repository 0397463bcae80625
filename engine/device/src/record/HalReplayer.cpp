#include "device/record/HalReplayer.h"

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
    m_delayMs = kDelayMs;
    m_realTime = false;
    m_stepCounter = -1;
}

HalReplayer::HalReplayer(
    std::shared_ptr<HalAbstract> hal, const PoseImageList& frames, Utilities::WallClock& clock)
    : HalReplayer(
        std::move(hal), Utilities::RecorderAbstract::PipelineImageList(frames.begin(), frames.end()), clock)
{
}

HalReplayer::~HalReplayer() = default;

int HalReplayer::getFrontImage(ImageSlot& image, bool /*noDrop*/, bool /*blocking*/)
{
    if (m_cursor >= m_frames.size())
        return codes::HAL_NO_MORE_IMAGES_ERROR;
    if (!waitForNextStep()) {
        image = boost::none;
        return codes::HAL_STOP_REQUESTED;
    }
    image = *m_frames[m_cursor++];
    return codes::LIFE_IS_PEACHY;
}

int HalReplayer::clearImageQueue()
{
    m_cursor = 0;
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
