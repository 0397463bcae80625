/*
 * Joins a settings store to one group of keys and moves that group to and from XML. Reads, writes
 * and resets pass through a KeyAccess built for the call. An import runs in two steps, staging the
 * parsed values and then committing them, with m_lastError holding the reason when either fails.
 * An export keeps its writer in m_writer from the start call on.
 */
#include "veneer/ConfigBaseCommon.h"

#include "ConfigChecks.h"
#include "ConfigXml.h"
#include "KeyAccess.h"
#include "SettingsStore.h"

#include <QDebug>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace pb_utilities {

namespace {
// Built anew for every call, so each one works with m_group and m_secretKeys as they stand at that
// moment.
detail::KeyAccess access(detail::SettingsStore& store, const QString& group, const QSet<QString>& secrets)
{
    return detail::KeyAccess(store, group, secrets);
}
} // namespace

ConfigBaseCommon::ConfigBaseCommon(
    const detail::SettingsEdition& edition, bool global, const QString& profile)
    : m_settings(std::make_unique<detail::SettingsStore>(edition, global, profile))
{
}

ConfigBaseCommon::~ConfigBaseCommon() = default;

QString ConfigBaseCommon::fullKey(const QString& name) const
{
    return access(*m_settings, m_group, m_secretKeys).fullKey(name);
}

QVariant ConfigBaseCommon::get(const ConfigKey& key, bool useDefault) const
{
    return access(*m_settings, m_group, m_secretKeys).get(key, useDefault);
}

void ConfigBaseCommon::resetProperty(const ConfigKey& key)
{
    access(*m_settings, m_group, m_secretKeys).resetProperty(key);
}

void ConfigBaseCommon::resetToFactoryDefaults()
{
    access(*m_settings, m_group, m_secretKeys).resetGroup();
}

void ConfigBaseCommon::writeToXmlFile(QXmlStreamWriter& writer)
{
    // With the empty map that propertyMap() returns in this class, the export is a group element
    // without any keys.
    const PropertyMap keys = propertyMap();
    writeToXmlStart(writer);
    for (const auto& key : keys)
        writeXmlElement(key);
    writeToXmlEnd();
}

bool ConfigBaseCommon::writeToXmlStart(QXmlStreamWriter& writer)
{
    // Only the address is kept, so the writer must stay alive through the writeXmlElement and
    // writeToXmlEnd calls that follow.
    m_writer = &writer;
    m_writer->writeStartElement(m_group);
    return true;
}

bool ConfigBaseCommon::writeXmlElement(const ConfigKey& key)
{
    // Without a writer there is no element to write into: the call reports false and leaves the
    // store unread.
    if (m_writer == nullptr)
        return false;
    detail::writeKeyElement(*m_writer, key, access(*m_settings, m_group, m_secretKeys).exportedValue(key));
    return true;
}

bool ConfigBaseCommon::writeToXmlEnd()
{
    if (m_writer == nullptr)
        return false;
    m_writer->writeEndElement();
    return true;
}

bool ConfigBaseCommon::stageFromXml(QXmlStreamReader& reader, StagedSettings& staged) const
{
    // On failure the reason arrives in m_lastError, which is passed in to be filled; on success
    // the values are in staged and still wait for a commit.
    if (access(*m_settings, m_group, m_secretKeys).stage(reader, propertyMap(), staged, m_lastError))
        return true;
    qWarning() << "Settings import failed:" << m_lastError;
    return false;
}

void ConfigBaseCommon::setValue(const ConfigKey& key, const QVariant& value, bool toProfile)
{
    access(*m_settings, m_group, m_secretKeys).set(key, value, toProfile);
}

bool ConfigBaseCommon::importFromXml(QXmlStreamReader& reader, bool toProfile)
{
    StagedSettings staged;
    // The && matters: when staging fails, commitImport isn't called and nothing that was staged
    // reaches the store.
    return stageFromXml(reader, staged) && commitImport(staged, toProfile);
}

void ConfigBaseCommon::commitStagedTo(const StagedSettings& staged, bool toProfile)
{
    // An exception from the commit goes on to the caller, unlike in commitImport, and then the old
    // m_lastError stays because the clear below is not reached.
    access(*m_settings, m_group, m_secretKeys).commit(staged, toProfile);
    m_lastError.clear();
}

// Writes what stageFromXml staged; on failure keeps the reason for
// lastError() and reports false, as an import does.
bool ConfigBaseCommon::commitImport(const StagedSettings& staged, bool toProfile)
{
    try {
        // Only a ConfigAttributeException becomes a false result; any other exception passes
        // through to the caller.
        access(*m_settings, m_group, m_secretKeys).commit(staged, toProfile);
    } catch (const Exceptions::ConfigAttributeException& e) {
        // Decodes with the local 8-bit encoding because throwAttribute encodes its message that
        // way.
        m_lastError = QString::fromLocal8Bit(e.message().c_str());
        qWarning() << "Settings import failed:" << m_lastError;
        return false;
    }
    m_lastError.clear();
    return true;
}

QString ConfigBaseCommon::getFileName() const
{
    return m_settings->fileName();
}

PropertyMap ConfigBaseCommon::propertyMap() const
{
    return {};
}

EnumMap ConfigBaseCommon::enumMap() const
{
    return {};
}

bool ConfigBaseCommon::variantToBool(const QVariant& value) const
{
    // This and the conversions below throw a ConfigAttributeException when the value doesn't
    // convert, rather than returning a default.
    return detail::toBool(value);
}

float ConfigBaseCommon::variantToFloat(const QVariant& value) const
{
    return detail::toFloat(value);
}

double ConfigBaseCommon::variantToDouble(const QVariant& value) const
{
    return detail::toDouble(value);
}

int ConfigBaseCommon::variantToInt(const QVariant& value) const
{
    return detail::toInt(value);
}

QVariantList ConfigBaseCommon::variantToVariantList(const QVariant& value) const
{
    return detail::toVariantList(value);
}

} // namespace pb_utilities
