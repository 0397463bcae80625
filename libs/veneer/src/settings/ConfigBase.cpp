/*
 * Connects the settings classes to their store: the constructor opens the program edition's store,
 * and writes go through access() with the current group and secret key names. An XML import is
 * staged as a whole first and committed afterwards.
 */
#include "veneer/ConfigBase.h"

#include "ConfigChecks.h"
#include "ConfigXml.h"
#include "KeyAccess.h"
#include "ProgramEdition.h"
#include "SettingsStore.h"

#include <QDebug>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include "ConfigBaseShared.inc"

namespace pb_utilities {

ConfigBase::ConfigBase(bool global)
    : m_settings(std::make_unique<detail::SettingsStore>(detail::ProgramTraits::stores(), global, QString()))
{
}

void ConfigBase::set(const ConfigKey& key, const QVariant& value)
{
    access(*m_settings, m_group, m_secretKeys).set(key, value, false);
}

bool ConfigBase::readFromXmlFile(QXmlStreamReader& reader)
{
    return readFromXml(reader);
}

bool ConfigBase::readFromXml(QXmlStreamReader& reader)
{
    StagedSettings staged;
    // A failure while staging stops here, before anything has been committed.
    return stageFromXml(reader, staged) && commitImport(staged, false);
}

void ConfigBase::commitStaged(const StagedSettings& staged)
{
    access(*m_settings, m_group, m_secretKeys).commit(staged, false);
    // Reached only after the commit, so an error from an earlier attempt does not outlive a
    // successful one.
    m_lastError.clear();
}

} // namespace pb_utilities
