/*
 * Implements the configuration set stored under the Synthesizer group. The constructor selects the
 * group, the macro expands the key list into getters, and propertyMap() is built once from the
 * same key table that keys() returns.
 */
#include "config/ConfigSynthesizer.h"

#include "KeyTableSupport.h"

namespace Utilities {

const ConfigSynthesizer::KeyTable& ConfigSynthesizer::keys()
{
    static const KeyTable table;
    return table;
}

ConfigSynthesizer::ConfigSynthesizer(const QString& profileName)
    : ConfigBase(profileName)
{
    setGroup(QStringLiteral("Synthesizer"));
}

#define QP_SYNTHESIZER_GETTER(name, kind, ...) QP_CONFIG_GETTER_DEF(ConfigSynthesizer, name, kind)
QP_CONFIG_SYNTHESIZER_KEYS(QP_SYNTHESIZER_GETTER)
#undef QP_SYNTHESIZER_GETTER

QMap<QString, ConfigProperty> ConfigSynthesizer::propertyMap() const
{
    static const QMap<QString, ConfigProperty> map = propertyMapOf(keys().all());
    return map;
}

} // namespace Utilities
