#pragma once

#include "config/ConfigValue.h"

#include <vector>

// The keys of the "Visualizer" set in declaration order. subsamplingFactorLive
// keeps an int default and reads as a double.
#define QP_CONFIG_VIS_KEYS(X)                                                                                \
    X(blendingBorders, ConfigValue::FloatList, QStringLiteral("0.2 0.15 0.3 0.15"))                          \
    X(enableAutoScanLength, ConfigValue::Bool, true)                                                         \
    X(enableNonPowerOfTwoTextures, ConfigValue::Bool, true)                                                  \
    X(enableAlphaBlending, ConfigValue::Bool, true)                                                          \
    X(enableAutoZoom, ConfigValue::Bool, true)                                                               \
    X(enableAutoRotation, ConfigValue::Bool, true)                                                           \
    X(enableAutoCrop, ConfigValue::Bool, true)                                                               \
    X(enableRenderTargetFallback, ConfigValue::Bool, true)                                                   \
    X(marginAfterAutocrop, ConfigValue::Int, 15)                                                             \
    X(showLiftOffLayer, ConfigValue::Bool, true)                                                             \
    X(nConsideredCopiesOfScanOnRam, ConfigValue::Int, 2)                                                     \
    X(maxTextureSize, ConfigValue::Int, 2048)                                                                \
    X(maxScanSizeInMB, ConfigValue::Int, 80)                                                                 \
    X(enableColors, ConfigValue::Bool, true)                                                                 \
    X(subsamplingFactorLive, ConfigValue::Double, 0)

namespace Utilities {

// The "Visualizer" set: OpenGL features, memory and texture limits and
// display options of the live rendering.
class ConfigVis : public ConfigBase {
public:
    struct KeyTable {
        QP_CONFIG_VIS_KEYS(QP_CONFIG_KEY_MEMBER)
        std::vector<const ConfigKey*> all() const { return {QP_CONFIG_VIS_KEYS(QP_CONFIG_KEY_ADDRESS)}; }
    };
    static const KeyTable& keys();

    explicit ConfigVis(const QString& profileName);

    QP_CONFIG_VIS_KEYS(QP_CONFIG_GETTER_DECL)

    QMap<QString, ConfigProperty> propertyMap() const override;
};

} // namespace Utilities
