#pragma once

#include "config/ConfigValue.h"
#include "config/Enums.h"

#include <vector>

// The keys of the "OpticalModuleValidator" set in declaration order.
#define QP_CONFIG_OPTMODVAL_KEYS(X)                                                                          \
    X(autoSaveMode, ConfigValue::PlainInt, int(Enums::EAutoSaveMode_SaveEverything))                         \
    X(nextSequentialFolderID, ConfigValue::Int, 1)                                                           \
    X(dataPath, ConfigValue::String, ConfigOptModVal::defaultDataPath())                                     \
    X(lastProfile, ConfigValue::String, QStringLiteral("default"))                                           \
    X(pidGainP, ConfigValue::Double, 1.8)                                                                    \
    X(pidGainI, ConfigValue::Double, 0.01)                                                                   \
    X(pidGainD, ConfigValue::Double, 0.3)                                                                    \
    X(pidGoal, ConfigValue::Int, 240)

namespace Utilities {

// The "OpticalModuleValidator" set: automatic saving, data folder, last
// profile and PID controller of the optical-module validator.
class ConfigOptModVal : public ConfigBase {
public:
    // The application-data folder, then "Quillpad" and
    // "OpticalModuleValidator"; taken once, when the key records are built.
    static QString defaultDataPath();

    struct KeyTable {
        QP_CONFIG_OPTMODVAL_KEYS(QP_CONFIG_KEY_MEMBER)
        std::vector<const ConfigKey*> all() const
        {
            return {QP_CONFIG_OPTMODVAL_KEYS(QP_CONFIG_KEY_ADDRESS)};
        }
    };
    static const KeyTable& keys();

    explicit ConfigOptModVal(const QString& profileName);

    QP_CONFIG_OPTMODVAL_KEYS(QP_CONFIG_GETTER_DECL)

    QMap<QString, ConfigProperty> propertyMap() const override;
    QMap<QString, QMetaEnum> enumMap() const override;
};

} // namespace Utilities
