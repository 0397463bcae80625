#include "device/hwdata/UserDataDefaults.h"

#include "config/ConfigCalibrationBase.h"
#include "config/ConfigHWSetup.h"
#include "config/ConfigManager.h"
#include "foundation/exceptions/BaseException.h"
#include "foundation/logging/BaseLogger.h"

#include <exception>
#include <vector>

namespace Utilities {

namespace {

const char* const kTag = "./desk/hal/UserData";

template <typename T> QList<T> toList(const std::vector<T>& values)
{
    return QList<T>(values.begin(), values.end());
}

} // namespace

UserDataDefaults currentUserDataDefaults()
{
    UserDataDefaults defaults;
    const ConfigManager* manager = GenericSingleton<ConfigManager>::instance();
    try {
        if (const std::shared_ptr<ConfigHWSetup> hw = manager->getConfigHWSetup()) {
            defaults.exposureTimeUs = hw->exposureTimeUs();
            defaults.imagerGain = hw->imagerGain();
            defaults.gainR = hw->gainR();
            defaults.gainG = hw->gainG();
            defaults.gainB = hw->gainB();
            defaults.distortionModel = hw->distortionModel();
            defaults.yBaseOffset = hw->yBaseOffset();
            defaults.clipOffset = toList(hw->clipOffset());
            defaults.camToLeftMouseAngle = hw->camToLeftMouseAngle();
            defaults.camToLeftMouseVec = toList(hw->camToLeftMouseVec());
            defaults.camToRightMouseAngle = hw->camToRightMouseAngle();
            defaults.camToRightMouseVec = toList(hw->camToRightMouseVec());
            defaults.laserReadOutDelay = hw->laserReadOutDelay();
        } else {
            LoggerSingleton::instance().logWarning(kTag,
                "The current profile has no hardware set-up; hardware "
                "data starts from zero values.");
        }
        if (const std::shared_ptr<ConfigCalibrationBase> calibration = manager->getConfigCalibration()) {
            defaults.nurbsSmoothingFactors = toList(calibration->nurbsSmoothingFactors());
            defaults.laserScalingPellomar = calibration->laserScalingPellomar();
            defaults.gyroScalingPellomar = calibration->gyroScalingPellomar();
            defaults.gyroBiasPellomar = calibration->gyroBiasPellomar();
        } else {
            LoggerSingleton::instance().logWarning(kTag,
                "The current profile has no calibration set; hardware "
                "data starts from zero values.");
        }
    } catch (const Exceptions::BaseException& e) {
        // A stored value of the wrong type: what was read so far stays.
        LoggerSingleton::instance().logWarning(
            kTag, "Hardware-data defaults could not be read: %s", e.message().c_str());
    } catch (const std::exception& e) {
        LoggerSingleton::instance().logWarning(
            kTag, "Hardware-data defaults could not be read: %s", e.what());
    }
    return defaults;
}

} // namespace Utilities
