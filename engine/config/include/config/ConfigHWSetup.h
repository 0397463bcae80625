#pragma once

#include "config/ConfigValue.h"
#include "config/Enums.h"

#include <vector>

// The keys of the "HWSetup" set in declaration order. The lists that the
// device layer copies element by element have a fixed length.
#define QP_CONFIG_HWSETUP_KEYS(X)                                                                            \
    X(exposureTimeUs, ConfigValue::Int, 270)                                                                 \
    X(exposureTimeUsMin, ConfigValue::Int, 100)                                                              \
    X(exposureTimeUsMax, ConfigValue::Int, 1200)                                                             \
    X(imagerGain, ConfigValue::Double, 1.0)                                                                  \
    X(skewedImageGain, ConfigValue::Double, 1.0)                                                             \
    X(gainR, ConfigValue::Int, 150)                                                                          \
    X(gainG, ConfigValue::Int, 89)                                                                           \
    X(gainB, ConfigValue::Int, 64)                                                                           \
    X(distortionModel, ConfigValue::PlainInt, int(Enums::EDistortionModel_PellomarVessil))                   \
    X(yBaseOffset, ConfigValue::Int, 105)                                                                    \
    X(clipOffset, ConfigValue::IntList4, QStringLiteral("8 28 8 12"))                                        \
    X(camToLeftMouseAngle, ConfigValue::Float, 0.0)                                                          \
    X(camToLeftMouseVec, ConfigValue::DoubleList2, QStringLiteral("0.025 0.063"))                            \
    X(camToRightMouseAngle, ConfigValue::Float, 0.0)                                                         \
    X(camToRightMouseVec, ConfigValue::DoubleList2, QStringLiteral("0.025 -0.014"))                          \
    X(laserReadOutDelay, ConfigValue::Float, 0.9)                                                            \
    X(productString, ConfigValue::String, QStringLiteral("EProduct_Undefined"))                              \
    X(vendorString, ConfigValue::String, QStringLiteral("EVendor_Undefined"))                                \
    X(odmString, ConfigValue::String, QStringLiteral("EOdm_Undefined"))

namespace Utilities {

// The "HWSetup" set: exposure, gains, distortion model, read-out window,
// clipping margins and sensor geometry of a scanner model, and the product,
// vendor and manufacturer texts of a profile's device. Its key records belong
// to each instance.
class ConfigHWSetup : public ConfigBase {
public:
    struct KeyTable {
        QP_CONFIG_HWSETUP_KEYS(QP_CONFIG_KEY_MEMBER)
        std::vector<const ConfigKey*> all() const { return {QP_CONFIG_HWSETUP_KEYS(QP_CONFIG_KEY_ADDRESS)}; }
    };

    explicit ConfigHWSetup(const QString& profileName);

    const KeyTable& keys() const { return m_keys; }

    QP_CONFIG_HWSETUP_KEYS(QP_CONFIG_GETTER_DECL)

    QMap<QString, ConfigProperty> propertyMap() const override;

private:
    const KeyTable m_keys;
};

} // namespace Utilities
