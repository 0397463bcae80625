/*
 * Takes the scan one step on: fetch, preprocess, look ahead, register. The current state decides
 * what each step does.
 */
#include <core/core/ScanPass.h>

#include <core/core/ScanContext.h>
#include <core/core/ScanRoad.h>
#include <core/core/ScanState.h>
#include <core/core/ScanStateHost.h>
#include <device/hal/HalAbstract.h>
#include <veneer/ErrorCodes.h>

namespace Core {

namespace Codes = pb_utilities::ErrorCodes;

int runOnePass(ScanStateHost& host, bool livePreviewMode, ScanPass& pass, ScanRoad* road)
{
    const std::shared_ptr<ScanState> state = host.currentScanState();
    pass.frame = boost::none;
    const int rc = state->getFrontImage(pass.frame);
    // These two codes come with a usable pass, so it goes on and returns them at the end.
    if (rc != 0 && rc != Codes::HAL_FIRST_IMAGE_DELIVERED && rc != Codes::HAL_LIFT_OFF_AT_START_ERROR)
        return rc;

    pass.image.reset();
    if (pass.frame) {
        // The fetch may have replaced the state, for instance on lift-off, so the host is asked
        // again.
        host.currentScanState()->preprocess(*pass.frame, pass.image);
        host.hal().skipImage();
    }
    // Only while scanning, with this frame waiting for registration: the
    // other states fetch and treat frames differently.
    const ScanContext& context = host.scanContext();
    if (road && !livePreviewMode && context.stateType == ScanState::EScanState_Scanning
        && !context.imageQueue.empty())
        road->lookAhead();
    {
        // This pointer keeps the state alive while registration may install another one.
        const std::shared_ptr<ScanState> current = host.currentScanState();
        current->registrateImage(livePreviewMode);
    }
    return rc;
}

} // namespace Core
