#include <core/core/OffState.h>

#include "ScanStateSteps.h"

#include <foundation/logging/BaseLogger.h>

namespace Core {

using ScanStateSteps::kLogTag;

OffState::OffState(ScanStateHost* core)
    : ScanState(core)
{
    LoggerSingleton::instance().logInfo(kLogTag, "Entering OffState(Core* core)");
    s_stateType = EScanState_Off;
    s_scanState = EScanState_Off;
    s_imageQueue.clear();
}

OffState::OffState(ScanState* previous)
    : ScanState(previous->core())
{
    LoggerSingleton::instance().logInfo(kLogTag, "Entering OffState(ScanState* scanState )");
    LoggerSingleton::instance().logInfo(kLogTag, "Entering OffState(Core* core)");
    s_stateType = EScanState_Off;
    s_scanState = EScanState_Off;
    s_imageQueue.clear();
}

int OffState::getFrontImage(boost::optional<Utilities::PoseImage>& frame)
{
    frame = boost::none;
    changeState(EScanState_Scanning);
    return 0;
}

} // namespace Core
