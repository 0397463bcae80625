/*
 * Rests the scan until the next fetch: entering from the host or from another state records the
 * off state and drops queued frames.
 */
#include <core/core/OffState.h>

#include "ScanStateSteps.h"

#include <core/core/ScanContext.h>

#include <foundation/logging/BaseLogger.h>

namespace Core {

using ScanStateSteps::kLogTag;

OffState::OffState(ScanStateHost* core)
    : ScanState(core)
{
    LoggerSingleton::instance().logInfo(kLogTag, "Entering OffState(Core* core)");
    context().enter(EScanState_Off);
    context().imageQueue.clear();
}

OffState::OffState(ScanState* previous)
    : ScanState(previous->core())
{
    LoggerSingleton::instance().logInfo(kLogTag, "Entering OffState(ScanState* scanState )");
    LoggerSingleton::instance().logInfo(kLogTag, "Entering OffState(Core* core)");
    context().enter(EScanState_Off);
    context().imageQueue.clear();
}

int OffState::getFrontImage(boost::optional<Utilities::PoseImage>& frame)
{
    frame = boost::none;
    // The switch may release this object, so the out parameter is cleared before it and only a
    // constant follows. The caller sees success without a frame.
    changeState(EScanState_Scanning);
    return 0;
}

} // namespace Core
