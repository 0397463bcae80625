#include "veneer/extension/ConfigBase.h"

#include "ExtensionEdition.h"
#include "settings/ConfigChecks.h"
#include "settings/ConfigXml.h"
#include "settings/KeyAccess.h"
#include "settings/SettingsStore.h"

#include <QDebug>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include "settings/ConfigBaseShared.inc"

namespace Utilities {
inline namespace ExtensionEdition {

namespace detail = pb_utilities::detail;

ConfigBase::ConfigBase(const QString& profile, bool global)
    : m_settings(std::make_unique<detail::SettingsStore>(detail::ExtensionTraits::stores(), global, profile))
    , m_profileName(profile)
{
}

void ConfigBase::set(const ConfigKey& key, const QVariant& value, bool toProfile)
{
    access(*m_settings, m_group, m_secretKeys).set(key, value, toProfile);
}

bool ConfigBase::readFromXmlFile(QXmlStreamReader& reader)
{
    return readFromXml(reader, false);
}

bool ConfigBase::readFromXml(QXmlStreamReader& reader, bool toProfile)
{
    StagedSettings staged;
    return stageFromXml(reader, staged) && commitImport(staged, toProfile);
}

void ConfigBase::commitStaged(const StagedSettings& staged, bool toProfile)
{
    access(*m_settings, m_group, m_secretKeys).commit(staged, toProfile);
    m_lastError.clear();
}

} // namespace ExtensionEdition
} // namespace Utilities
