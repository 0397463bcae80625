#include <core/core/ScanPass.h>

#include <core/core/ScanState.h>
#include <core/core/ScanStateHost.h>
#include <device/hal/HalAbstract.h>
#include <veneer/ErrorCodes.h>

namespace Core {

namespace Codes = pb_utilities::ErrorCodes;

int runOnePass(ScanStateHost& host, bool livePreviewMode, ScanPass& pass)
{
    const std::shared_ptr<ScanState> state = host.currentScanState();
    pass.frame = boost::none;
    const int rc = state->getFrontImage(pass.frame);
    if (rc != 0 && rc != Codes::HAL_FIRST_IMAGE_DELIVERED && rc != Codes::HAL_LIFT_OFF_AT_START_ERROR)
        return rc;

    pass.image.reset();
    if (pass.frame) {
        host.currentScanState()->preprocess(*pass.frame, pass.image);
        host.hal().skipImage();
    }
    {
        const std::shared_ptr<ScanState> current = host.currentScanState();
        current->registrateImage(livePreviewMode);
    }
    return rc;
}

} // namespace Core
