/*
 * Builds sensors with their predictors and helpers from two sources: the driver settings of the
 * current configuration profile and the sensor calibration in the user data. The KY and LL
 * factories copy both into a parameter struct, log a zero scaling, and pass the struct on to the
 * sensor they create. The dummy factory reads neither source, so it also works when the profile
 * has no driver.
 */
#include "device/sensors/SensorFactory.h"

#include "device/sensors/LaserChecker.h"
#include "device/sensors/PoseEstimatorLL.h"
#include "device/sensors/PosePredictor.h"
#include "device/sensors/SensorDummy.h"
#include "device/sensors/SensorKY.h"
#include "device/sensors/SensorLL.h"

#include <config/ConfigDriver.h>
#include <config/ConfigManager.h>
#include <device/hwdata/UserData.h>
#include <foundation/logging/BaseLogger.h>

#include <stdexcept>

namespace Hal {

using Utilities::Types::Basic::CovMatrix3;

namespace {

const char* const kFactoryTag = "./desktop/utils/Driver.DriverFactory";

// The result is never null; without a driver the exception leaves createSensor before any part of
// the sensor is built.
std::shared_ptr<Utilities::ConfigDriver> driverSettings()
{
    std::shared_ptr<Utilities::ConfigDriver> driver
        = GenericSingleton<Utilities::ConfigManager>::instance()->getConfigDriver();
    if (!driver)
        throw std::runtime_error("The current configuration profile has no Driver set");
    return driver;
}

// One frame's motion uncertainty, the squares taken after widening.
CovMatrix3 baseCovariance(const Utilities::ConfigDriver& driver)
{
    // The settings are standard deviations while the diagonal holds variances: a sigma of 0.002
    // becomes 4e-6. Pose estimates later multiply this by the square of the frame count.
    const double sx = driver.sigmaMouseX();
    const double sy = driver.sigmaMouseY();
    const double sphi = driver.sigmaMousePhi();
    return CovMatrix3::diagonal(sx * sx, sy * sy, sphi * sphi);
}

} // namespace

std::shared_ptr<SensorBase> SensorFactoryKY::createSensor(const Utilities::UserData& userData)
{
    const std::shared_ptr<Utilities::ConfigDriver> driver = driverSettings();
    const Utilities::SensorParams& sensor = userData.sensorParams();

    SensorKYParams params;
    params.baseCovariance = baseCovariance(*driver);
    params.sensorOffsetX = sensor.camToLeftMouseVec()[0];
    params.sensorOffsetY = sensor.camToLeftMouseVec()[1];
    // metersPerMouseUnit fills a left and a right scaling. This sensor uses only the left one,
    // matching the left offset above, so the other goes into a throwaway variable.
    double rightScaling = 0.0;
    sensor.metersPerMouseUnit(params.laserScaling, rightScaling);
    sensor.gyroDegPerStep(params.gyroScaling);
    sensor.gyroBias(params.gyroBias);
    // A zero scaling is logged but does not stop creation; the sensor then turns the counts
    // concerned into zero motion.
    if (params.laserScaling == 0.0)
        LoggerSingleton::instance().logError(kFactoryTag, "Laser scaling is null!");
    if (params.gyroScaling == 0.0)
        LoggerSingleton::instance().logError(kFactoryTag, "Gyro scaling is null!");
    params.liftoffSensitivityLaser = driver->liftoffSensitivityLaser();
    params.liftoffSensitivityRot = driver->liftoffSensitivityRot();

    return std::make_shared<SensorKY>(params, std::make_shared<PosePredictorKY>(), m_liftOff);
}

std::shared_ptr<SensorBase> SensorFactoryLL::createSensor(const Utilities::UserData& userData)
{
    const std::shared_ptr<Utilities::ConfigDriver> driver = driverSettings();
    const Utilities::SensorParams& sensor = userData.sensorParams();

    SensorLLParams params;
    params.baseCovariance = baseCovariance(*driver);
    params.rightOffsetX = sensor.camToRightMouseVec()[0];
    params.rightOffsetY = sensor.camToRightMouseVec()[1];
    params.rightAngle = sensor.camToRightMouseAngle();
    params.leftOffsetX = sensor.camToLeftMouseVec()[0];
    params.leftOffsetY = sensor.camToLeftMouseVec()[1];
    params.leftAngle = sensor.camToLeftMouseAngle();
    sensor.metersPerMouseUnit(params.leftScaling, params.rightScaling);
    // A zero on either side is enough for the message, and creation goes on here too.
    if (params.leftScaling == 0.0 || params.rightScaling == 0.0)
        LoggerSingleton::instance().logError(kFactoryTag, "Laser scaling is null!");
    params.liftoffSensitivityLaser = driver->liftoffSensitivityLaser();

    auto checker
        = std::make_shared<LaserCheckerGeometric>(double(driver->laserCheckerThreshold()), m_laserFlags);
    // The geometry is set before the checker is handed over, so the sensor's first estimatePose
    // already finds it in place.
    checker->setGeometry(params.leftOffsetX, params.leftOffsetY, params.rightOffsetX, params.rightOffsetY);
    return std::make_shared<SensorLL>(
        params, std::make_shared<PoseEstimatorLL>(params), checker, std::make_shared<PosePredictorLL>());
}

std::shared_ptr<SensorBase> SensorFactoryDummy::createSensor(const Utilities::UserData& /*userData*/)
{
    return std::make_shared<SensorDummy>(std::make_shared<PosePredictorFastTrackOnly>());
}

} // namespace Hal
