#include "core/core/ScanRoad.h"

#include <device/hal/FrameLabels.h>
#include <veneer/ErrorCodes.h>

namespace Core {

namespace Codes = pb_utilities::ErrorCodes;

// Hands out the frame fetched ahead, with the code its fetch returned,
// before it fetches again.
class ScanRoad::LookaheadHal : public Hal::HalAdapter {
public:
    using Hal::HalAdapter::HalAdapter;

    int getFrontImage(Hal::ImageSlot& image, bool noDrop, bool blocking) override
    {
        if (!m_held)
            return m_hal->getFrontImage(image, noDrop, blocking);
        m_held = false;
        image = std::move(m_frame);
        m_frame = boost::none;
        return m_code;
    }

    // True when a frame, or a code without one, is now held.
    bool fetchAhead()
    {
        if (m_held)
            return false;
        // As the scanning state fetches, but without waiting.
        m_code = m_hal->getFrontImage(m_frame, false, false);
        m_held = m_frame || m_code != 0;
        return m_held;
    }

    void giveBack()
    {
        if (!m_held)
            return;
        m_held = false;
        if (m_frame) {
            // The device layer handed it out: it is skipped as a used frame
            // is, and its recorder forgets it.
            m_hal->skipImage();
            m_hal->rollBack(1);
        }
        m_frame = boost::none;
    }

    bool held() const { return m_held; }
    const Hal::ImageSlot& frame() const { return m_frame; }
    int code() const { return m_code; }

private:
    bool m_held = false;
    Hal::ImageSlot m_frame;
    int m_code = 0;
};

ScanRoad::ScanRoad(
    std::shared_ptr<Hal::HalAbstract> hal, std::shared_ptr<pipeline::PreprocessorAbstract> preprocessor)
    : m_hal(std::make_shared<LookaheadHal>(std::move(hal)))
    , m_stage(std::make_shared<PreprocessingStage>(std::move(preprocessor)))
{
}

Hal::HalAbstract& ScanRoad::hal()
{
    return *m_hal;
}

ScanRoad::~ScanRoad()
{
    giveBack();
}

void ScanRoad::lookAhead()
{
    if (!m_hal->fetchAhead() || !m_hal->frame())
        return;
    // What the scanning state would preprocess of this fetch.
    const int code = m_hal->code();
    const bool preprocessed = code == 0
        ? !Hal::FrameLabels::of(*m_hal->frame()).isLiftOff()
        : code == Codes::HAL_FIRST_IMAGE_DELIVERED || code == Codes::HAL_LIFT_OFF_AT_START_ERROR;
    if (preprocessed)
        m_stage->submit(*m_hal->frame());
}

void ScanRoad::giveBack()
{
    m_stage->discard();
    m_hal->giveBack();
}

bool ScanRoad::holding() const
{
    return m_hal->held();
}

} // namespace Core
