#include "veneer/extension/ConfigBase.h"

#include "settings/ConfigChecks.h"
#include "settings/ConfigXml.h"
#include "settings/KeyAccess.h"
#include "settings/SettingsStore.h"

#include <QDebug>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace Utilities {
inline namespace ExtensionEdition {

namespace detail = pb_utilities::detail;

namespace {
detail::KeyAccess access(detail::SettingsStore& store, const QString& group, const QSet<QString>& secrets)
{
    return detail::KeyAccess(store, group, secrets);
}
} // namespace

ConfigBase::ConfigBase(const QString& profile, bool global)
    : m_settings(std::make_unique<detail::SettingsStore>(detail::extensionEdition(), global, profile))
    , m_profileName(profile)
{
}

ConfigBase::~ConfigBase() = default;

QString ConfigBase::fullKey(const QString& name) const
{
    return access(*m_settings, m_group, m_secretKeys).fullKey(name);
}

QVariant ConfigBase::get(const ConfigKey& key, bool useDefault) const
{
    return access(*m_settings, m_group, m_secretKeys).get(key, useDefault);
}

void ConfigBase::set(const ConfigKey& key, const QVariant& value, bool toProfile)
{
    access(*m_settings, m_group, m_secretKeys).set(key, value, toProfile);
}

void ConfigBase::resetProperty(const ConfigKey& key)
{
    access(*m_settings, m_group, m_secretKeys).resetProperty(key);
}

void ConfigBase::resetToFactoryDefaults()
{
    access(*m_settings, m_group, m_secretKeys).resetGroup();
}

void ConfigBase::writeToXmlFile(QXmlStreamWriter& writer)
{
    const PropertyMap keys = propertyMap();
    writeToXmlStart(writer);
    for (const auto& key : keys)
        writeXmlElement(key);
    writeToXmlEnd();
}

bool ConfigBase::writeToXmlStart(QXmlStreamWriter& writer)
{
    m_writer = &writer;
    m_writer->writeStartElement(m_group);
    return true;
}

bool ConfigBase::writeXmlElement(const ConfigKey& key)
{
    if (m_writer == nullptr)
        return false;
    detail::writeKeyElement(*m_writer, key, access(*m_settings, m_group, m_secretKeys).exportedValue(key));
    return true;
}

bool ConfigBase::writeToXmlEnd()
{
    if (m_writer == nullptr)
        return false;
    m_writer->writeEndElement();
    return true;
}

bool ConfigBase::readFromXmlFile(QXmlStreamReader& reader)
{
    return readFromXml(reader, false);
}

bool ConfigBase::readFromXml(QXmlStreamReader& reader, bool toProfile)
{
    StagedSettings staged;
    if (!stageFromXml(reader, staged))
        return false;
    try {
        commitStaged(staged, toProfile);
    } catch (const Exceptions::ConfigAttributeException& e) {
        m_lastError = QString::fromLocal8Bit(e.message().c_str());
        qWarning() << "Settings import failed:" << m_lastError;
        return false;
    }
    return true;
}

bool ConfigBase::stageFromXml(QXmlStreamReader& reader, StagedSettings& staged) const
{
    if (access(*m_settings, m_group, m_secretKeys).stage(reader, propertyMap(), staged, m_lastError))
        return true;
    qWarning() << "Settings import failed:" << m_lastError;
    return false;
}

void ConfigBase::commitStaged(const StagedSettings& staged, bool toProfile)
{
    access(*m_settings, m_group, m_secretKeys).commit(staged, toProfile);
    m_lastError.clear();
}

QString ConfigBase::getFileName() const
{
    return m_settings->fileName();
}

PropertyMap ConfigBase::propertyMap() const
{
    return {};
}

EnumMap ConfigBase::enumMap() const
{
    return {};
}

bool ConfigBase::variantToBool(const QVariant& value) const
{
    return detail::toBool(value);
}

float ConfigBase::variantToFloat(const QVariant& value) const
{
    return detail::toFloat(value);
}

double ConfigBase::variantToDouble(const QVariant& value) const
{
    return detail::toDouble(value);
}

int ConfigBase::variantToInt(const QVariant& value) const
{
    return detail::toInt(value);
}

QVariantList ConfigBase::variantToVariantList(const QVariant& value) const
{
    return detail::toVariantList(value);
}

} // namespace ExtensionEdition
} // namespace Utilities
