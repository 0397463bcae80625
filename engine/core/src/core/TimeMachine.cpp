/*
 * Takes back the latest images from each component that remembers them, in a fixed order: fast
 * track, HAL, quality track front end, blender. Each answer feeds the next step, so the count the
 * HAL confirms is the one the last two are given and the caller receives.
 */
#include "core/core/TimeMachine.h"

#include <device/hal/HalAbstract.h>
#include <foundation/logging/BaseLogger.h>
#include <render/blend/BlenderAbstract.h>
#include <tracking/fasttrack/FastTrackAbstract.h>
#include <tracking/qualitytrack/QualityTrackAbstract.h>

#include <algorithm>

namespace Core {

namespace {
const char* const kLogTag = "./desk/core/Core.TimaMachine";
}

TimeMachine::TimeMachine(std::shared_ptr<Hal::HalAbstract> hal,
    std::shared_ptr<Registration::FastTrack::FastTrackAbstract> fastTrack,
    Registration::QualityTrack::QualityTrackAbstract* qtFrontEnd,
    std::shared_ptr<rendering::BlenderAbstract> blender)
    : m_hal(std::move(hal))
    , m_fastTrack(std::move(fastTrack))
    , m_qtFrontEnd(qtFrontEnd)
    , m_blender(std::move(blender))
{
}

unsigned TimeMachine::rollBack(unsigned count)
{
    LoggerSingleton::instance().logInfo(kLogTag, "Roll back %u images.", count);

    // Without a fast track this is 0, so the later steps are asked to take back nothing.
    const unsigned dropped = m_fastTrack ? m_fastTrack->rollBack(count) : 0U;
    // The HAL's recorder forgets the same frames; every HAL answers with the
    // count it took back.
    unsigned taken = dropped;
    if (m_hal) {
        // A negative answer counts as zero; cast directly, -1 would become a huge unsigned count.
        taken = static_cast<unsigned>(std::max(0, m_hal->rollBack(static_cast<int>(dropped))));
    }
    // A mismatch is only logged, and the blender still drops its frames.
    if (m_qtFrontEnd && m_qtFrontEnd->rollback(taken) != taken) {
        LoggerSingleton::instance().logError(kLogTag, "Inconsistent rollBack btw FT and QT.");
    }
    if (m_blender) {
        m_blender->removeLastFrames(static_cast<int>(taken));
    }
    return taken;
}

} // namespace Core
