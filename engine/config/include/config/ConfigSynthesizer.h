#pragma once

#include "config/ConfigValue.h"

#include <vector>

// The keys of the "Synthesizer" set in declaration order.
#define QP_CONFIG_SYNTHESIZER_KEYS(X)                                                                        \
    X(fileSettingsTXT, ConfigValue::String, QStringLiteral("configSynthesizer.txt"))                         \
    X(mouseNoiseEnabled, ConfigValue::Bool, true)                                                            \
    X(mouseNoiseSeed, ConfigValue::Int, 42)                                                                  \
    X(imageSmoothingEnabled, ConfigValue::Bool, true)                                                        \
    X(smoothingSigma, ConfigValue::Double, 1.5)                                                              \
    X(imageNoiseEnabled, ConfigValue::Bool, true)                                                            \
    X(imageNoiseSigma, ConfigValue::Int, 2)                                                                  \
    X(imageNoiseSeed, ConfigValue::Int, 42)

namespace Utilities {

// The "Synthesizer" set: noise and smoothing of the scanner simulation.
class ConfigSynthesizer : public ConfigBase {
public:
    struct KeyTable {
        QP_CONFIG_SYNTHESIZER_KEYS(QP_CONFIG_KEY_MEMBER)
        std::vector<const ConfigKey*> all() const
        {
            return {QP_CONFIG_SYNTHESIZER_KEYS(QP_CONFIG_KEY_ADDRESS)};
        }
    };
    static const KeyTable& keys();

    explicit ConfigSynthesizer(const QString& profileName);

    QP_CONFIG_SYNTHESIZER_KEYS(QP_CONFIG_GETTER_DECL)

    QMap<QString, ConfigProperty> propertyMap() const override;
};

} // namespace Utilities
