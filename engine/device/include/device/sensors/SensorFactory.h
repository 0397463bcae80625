#pragma once

#include "device/sensors/LaserChecker.h"
#include "device/sensors/LiftOffDetector.h"
#include "device/sensors/SensorBase.h"

#include <memory>

namespace Hal {

// The factories read the sensor section of the calibration record and the
// "Driver" set of the configuration manager's current profile at the time of
// each call; every call builds new objects.

// The wireless scanner's laser-and-gyro sensor with its predictor. A zero
// laser or gyroscope scaling is logged and gives zero translations or rotations.
// Every sensor of one factory shares its lift-off detector.
class SensorFactoryKY : public SensorFactoryAbstract {
public:
    std::shared_ptr<SensorBase> createSensor(const Utilities::UserData& userData) override;

private:
    const std::shared_ptr<LiftOffDetector> m_liftOff = std::make_shared<LiftOffDetector>();
};

// The two-laser sensor with its estimator, geometric laser checker and predictor.
// Every checker of one factory shares its stuck-laser flags.
class SensorFactoryLL : public SensorFactoryAbstract {
public:
    std::shared_ptr<SensorBase> createSensor(const Utilities::UserData& userData) override;

private:
    const std::shared_ptr<LaserStuckFlags> m_laserFlags = std::make_shared<LaserStuckFlags>();
};

// The dummy sensor with the image-only predictor; reads nothing.
class SensorFactoryDummy : public SensorFactoryAbstract {
public:
    std::shared_ptr<SensorBase> createSensor(const Utilities::UserData& userData) override;
};

} // namespace Hal
