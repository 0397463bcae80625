/*
 * Ties the shared configuration code to the program's own edition with an empty profile name, and
 * passes false for toProfile on every write, whether single, imported or staged.
 */
#include "veneer/ConfigBase.h"

#include "SettingsStore.h"

namespace pb_utilities {

ConfigBase::ConfigBase(bool global)
    : ConfigBaseCommon(detail::programEdition(), global, QString())
{
}

void ConfigBase::set(const ConfigKey& key, const QVariant& value)
{
    setValue(key, value, false);
}

bool ConfigBase::readFromXmlFile(QXmlStreamReader& reader)
{
    return readFromXml(reader);
}

bool ConfigBase::readFromXml(QXmlStreamReader& reader)
{
    return importFromXml(reader, false);
}

void ConfigBase::commitStaged(const StagedSettings& staged)
{
    commitStagedTo(staged, false);
}

} // namespace pb_utilities
