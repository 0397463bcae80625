#include "device/hwdata/UserDataDefaults.h"

namespace Utilities {

// The built-in defaults of the hardware set-up and calibration sets, which a
// profile starts from.
UserDataDefaults currentUserDataDefaults()
{
    UserDataDefaults defaults;
    defaults.exposureTimeUs = 270;
    defaults.imagerGain = 1.0;
    defaults.gainR = 150;
    defaults.gainG = 89;
    defaults.gainB = 64;
    defaults.distortionModel = 4;
    defaults.yBaseOffset = 105;
    defaults.clipOffset = {8, 28, 8, 12};
    defaults.camToLeftMouseAngle = 0.0f;
    defaults.camToLeftMouseVec = {0.025, 0.063};
    defaults.camToRightMouseAngle = 0.0f;
    defaults.camToRightMouseVec = {0.025, -0.014};
    defaults.laserReadOutDelay = 0.9f;
    defaults.nurbsSmoothingFactors = {50.0, 50.0, 50.0};
    defaults.laserScalingPellomar = 1.9e-5f;
    defaults.gyroScalingPellomar = 3.88e-5f;
    defaults.gyroBiasPellomar = 0.0f;
    return defaults;
}

} // namespace Utilities
