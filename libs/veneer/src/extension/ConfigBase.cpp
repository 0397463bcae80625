#include "veneer/extension/ConfigBase.h"

#include "configstore/SettingsStore.h"

namespace Utilities {
inline namespace ExtensionEdition {

ConfigBase::ConfigBase(const QString& profile, bool global)
    : ConfigBaseCommon(pb_utilities::detail::extensionEdition(), global, profile)
    , m_profileName(profile)
{
}

void ConfigBase::set(const ConfigKey& key, const QVariant& value, bool toProfile)
{
    setValue(key, value, toProfile);
}

bool ConfigBase::readFromXmlFile(QXmlStreamReader& reader)
{
    return readFromXml(reader, false);
}

bool ConfigBase::readFromXml(QXmlStreamReader& reader, bool toProfile)
{
    return importFromXml(reader, toProfile);
}

void ConfigBase::commitStaged(const StagedSettings& staged, bool toProfile)
{
    commitStagedTo(staged, toProfile);
}

} // namespace ExtensionEdition
} // namespace Utilities
