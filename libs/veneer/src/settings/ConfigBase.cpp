#include "veneer/ConfigBase.h"

#include "ConfigChecks.h"
#include "ConfigXml.h"
#include "SettingsStore.h"

#include <QDebug>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace pb_utilities {

ConfigBase::ConfigBase(bool global)
    : m_settings(std::make_unique<detail::SettingsStore>(detail::programEdition(), global, QString()))
{
}

ConfigBase::~ConfigBase() = default;

QString ConfigBase::fullKey(const QString& name) const
{
    return QStringLiteral("%1/%2").arg(m_group, name);
}

QVariant ConfigBase::get(const ConfigKey& key, bool useDefault) const
{
    const QString path = fullKey(key.first);
    const QVariant fallback = useDefault ? key.second.defaultValue() : QVariant();
    QVariant value;
    if (isSecret(key.first)) {
        bool found = false;
        const QString secret = m_settings->secret(path, QString(), &found);
        value = found ? QVariant(secret) : fallback;
    } else {
        value = m_settings->value(path, fallback);
    }
    detail::checkRead(key, value);
    return value;
}

void ConfigBase::set(const ConfigKey& key, const QVariant& value)
{
    detail::checkWrite(key, value);
    if (isSecret(key.first))
        m_settings->setSecret(fullKey(key.first), value.toString(), false);
    else
        m_settings->setValue(fullKey(key.first), value, false);
}

void ConfigBase::resetProperty(const ConfigKey& key)
{
    m_settings->remove(fullKey(key.first));
    if (isSecret(key.first))
        m_settings->removeSecrets({fullKey(key.first)});
}

void ConfigBase::resetToFactoryDefaults()
{
    if (m_group.isEmpty())
        return;
    m_settings->removeGroup(m_group);
    QStringList secrets;
    for (const QString& name : m_secretKeys)
        secrets << fullKey(name);
    m_settings->removeSecrets(secrets);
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
    // Secrets leave the keyring for no file.
    const QString user = isSecret(key.first) ? QString() : get(key, true).toString();
    detail::writeKeyElement(*m_writer, key, user);
    return true;
}

bool ConfigBase::writeToXmlEnd()
{
    m_writer->writeEndElement();
    return true;
}

bool ConfigBase::readFromXmlFile(QXmlStreamReader& reader)
{
    return readFromXml(reader);
}

bool ConfigBase::readFromXml(QXmlStreamReader& reader)
{
    StagedSettings staged;
    if (!stageFromXml(reader, staged))
        return false;
    try {
        commitStaged(staged);
    } catch (const Exceptions::ConfigAttributeException& e) {
        m_lastError = QString::fromLocal8Bit(e.message().c_str());
        qWarning() << "Settings import failed:" << m_lastError;
        return false;
    }
    return true;
}

bool ConfigBase::stageFromXml(QXmlStreamReader& reader, StagedSettings& staged) const
{
    staged.group = m_group;
    if (!detail::stageElement(reader, m_group, propertyMap(), staged.values, m_lastError)) {
        qWarning() << "Settings import failed:" << m_lastError;
        return false;
    }
    return true;
}

void ConfigBase::commitStaged(const StagedSettings& staged)
{
    if (m_group.isEmpty() || staged.group != m_group)
        detail::throwAttribute(
            QStringLiteral("Settings of the group '%1' cannot be imported into the group '%2'.")
                .arg(staged.group, m_group));
    m_settings->requireGroupWritable(false);
    // Secrets first: when the keyring refuses one, the store is still as it was.
    std::vector<std::pair<QString, QVariant>> values;
    for (const auto& [key, value] : staged.values) {
        if (isSecret(key.first))
            m_settings->setSecret(fullKey(key.first), value.toString(), false);
        else
            values.emplace_back(fullKey(key.first), value);
    }
    m_settings->replaceGroup(m_group, values, false);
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

} // namespace pb_utilities
