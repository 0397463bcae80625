#pragma once

#include "config/ConfigValue.h"

#include <vector>

// The keys of the "Driver" set in declaration order. The float getters read
// double defaults and return the nearest float.
#define QP_CONFIG_DRIVER_KEYS(X)                                                                             \
    X(fileSettingsTxT, ConfigValue::String, QStringLiteral("configThornel.txt"))                             \
    X(depth, ConfigValue::Int, 8)                                                                            \
    X(nChannels, ConfigValue::Int, 4)                                                                        \
    X(frameRate, ConfigValue::Int, 0)                                                                        \
    X(liftoffSensitivityLaser, ConfigValue::Int, 100)                                                        \
    X(liftoffSensitivityRot, ConfigValue::Int, 140)                                                          \
    X(sigmaMouseX, ConfigValue::Float, 0.000543)                                                             \
    X(sigmaMouseY, ConfigValue::Float, 0.000415)                                                             \
    X(sigmaMousePhi, ConfigValue::Float, 0.0119)                                                             \
    X(sigmaMin, ConfigValue::Float, 0.0001)                                                                  \
    X(enableSecurityCheck, ConfigValue::Bool, false)                                                         \
    X(enablePosePredictor, ConfigValue::Bool, true)                                                          \
    X(maximalDisplacement, ConfigValue::Double, 0.01)                                                        \
    X(laserCheckerThreshold, ConfigValue::Float, 0.4)                                                        \
    X(mirrorConfiguration, ConfigValue::PlainInt, 1)                                                         \
    X(laserDelay, ConfigValue::Int, 0)

namespace Utilities {

// The "Driver" set: the frame format the device driver delivers and the
// tuning of the scanner's motion sensors.
class ConfigDriver : public ConfigBase {
public:
    struct KeyTable {
        QP_CONFIG_DRIVER_KEYS(QP_CONFIG_KEY_MEMBER)
        std::vector<const ConfigKey*> all() const { return {QP_CONFIG_DRIVER_KEYS(QP_CONFIG_KEY_ADDRESS)}; }
    };
    static const KeyTable& keys();

    explicit ConfigDriver(const QString& profileName);

    QP_CONFIG_DRIVER_KEYS(QP_CONFIG_GETTER_DECL)

    QMap<QString, ConfigProperty> propertyMap() const override;
    // One entry, mirrorConfiguration, whose enumeration "EMirrorConfiguration"
    // is not declared: its descriptor is invalid. The key is a plain int.
    QMap<QString, QMetaEnum> enumMap() const override;
};

} // namespace Utilities
