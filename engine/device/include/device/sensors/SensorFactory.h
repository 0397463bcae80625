#pragma once

#include "device/sensors/SensorBase.h"

namespace Hal {

// The factories read the sensor section of the calibration record and the
// "Driver" set of the configuration manager's current profile at the time of
// each call; every call builds new objects.

// The wireless scanner's laser-and-gyro sensor with its predictor. A zero
// laser or gyroscope scaling is logged and gives zero translations or rotations.
class SensorFactoryKY : public SensorFactoryAbstract {
public:
    std::shared_ptr<SensorBase> createSensor(const Utilities::UserData& userData) override;
};

// The two-laser sensor with its estimator, geometric laser checker and predictor.
class SensorFactoryLL : public SensorFactoryAbstract {
public:
    std::shared_ptr<SensorBase> createSensor(const Utilities::UserData& userData) override;
};

// The dummy sensor with the image-only predictor; reads nothing.
class SensorFactoryDummy : public SensorFactoryAbstract {
public:
    std::shared_ptr<SensorBase> createSensor(const Utilities::UserData& userData) override;
};

} // namespace Hal
