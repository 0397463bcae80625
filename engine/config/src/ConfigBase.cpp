/*
 * Keeps one group of typed settings in a base store that the profiles share and, for a named
 * profile, in a second store of its own. Reading asks the base store first, then the profile
 * store, then the declared default, so a base value hides a profile value. Writing checks type and
 * range before it touches a store. XML import has two steps: stageFromXml collects checked values
 * without writing, and commitStaged then replaces the group. Derived classes supply the group name
 * and the property map.
 */
#include "config/ConfigBase.h"

#include "ConfigLog.h"
#include "config/ConfigAttributeException.h"
#include "settings/StoreNames.h"
#include "settings/TypedSettings.h"

#include <QRegularExpression>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace Utilities {

namespace {

const QString kOrganisation = QStringLiteral("Velmor");
const QString kProductName = QStringLiteral("Quillpad");

QString baseStoreApplication()
{
    return QString(kProductName).remove(QLatin1Char(' ')) + QStringLiteral(".Settings");
}

QString profileStoreApplication(const QString& profileName)
{
    return kProductName + QStringLiteral(".Profiles.") + profileName;
}

// Both the empty name and "default" in any case, such as "DEFAULT", mean the base store alone.
bool isDefaultProfile(const QString& profileName)
{
    return profileName.isEmpty() || profileName.compare(QLatin1String("default"), Qt::CaseInsensitive) == 0;
}

QString rangeMessage(const ConfigKey& key, const QVariant& value)
{
    return QStringLiteral(
        "Error writing %1 into parameter %2: the value is out of the range [%3, %4] . Aborting")
        .arg(QString::number(value.toDouble(), 'g', 6), key.key,
            QString::number(key.property.minimum().toDouble(), 'g', 6),
            QString::number(key.property.maximum().toDouble(), 'g', 6));
}

[[noreturn]] void throwUnwritable(const QSettings& store, const QString& what)
{
    const QString message
        = QStringLiteral("Cannot write %1 into the settings store %2.").arg(what, store.fileName());
    configLogError("%s", qPrintable(message));
    throw Exceptions::ConfigAttributeException(message);
}

// The number that value holds, through one of QVariant's checked
// conversions; what names the type in the error.
template <typename T> T toNumber(const QVariant& value, T (QVariant::*convert)(bool*) const, const char* what)
{
    bool ok = false;
    // convert points to a QVariant member such as toInt, which returns 0 for a text like "abc";
    // without the test of ok that 0 would pass for a real setting.
    const T result = (value.*convert)(&ok);
    if (!ok)
        throw Exceptions::ConfigAttributeException(
            QStringLiteral("Cannot convert the setting to %1.").arg(QLatin1String(what)));
    return result;
}

} // namespace

bool isValidProfileName(const QString& name)
{
    return settings::isValidProfileName(name);
}

ConfigBase::ConfigBase(const QString& profileName)
    : m_profileName(profileName)
{
    // Checked before a store is opened, since the name becomes part of a store name. The default
    // spellings skip the check because the empty name has to pass.
    if (!isDefaultProfile(profileName) && !isValidProfileName(profileName))
        throw Exceptions::ConfigAttributeException(
            QStringLiteral("'%1' cannot name a configuration profile.").arg(profileName));
    m_baseStore = platform::settings::openStore(QSettings::UserScope, kOrganisation, baseStoreApplication());
    if (isDefaultProfile(profileName)) {
        m_profileStore = m_baseStore.get();
    } else {
        m_ownProfileStore = platform::settings::openStore(
            QSettings::UserScope, kOrganisation, profileStoreApplication(profileName));
        m_profileStore = m_ownProfileStore.get();
    }
}

ConfigBase::~ConfigBase() = default;

QString ConfigBase::fullKey(const QString& key) const
{
    return QStringLiteral("%1/%2").arg(m_group, key);
}

// Both checks run before the lock and the write, so a refused value leaves the store as it was.
// With toProfile set, a base value for the same key still wins in get.
void ConfigBase::set(const ConfigKey& key, const QVariant& value, bool toProfile)
{
    if (!key.property.typeCheck(value)) {
        throw Exceptions::ConfigAttributeException(
            QStringLiteral("You tried to write a '%1' in the setting '%2' which reguires a '%3'. Aborting")
                .arg(QString::fromLatin1(value.typeName()), key.key,
                    QString::fromLatin1(key.property.defaultValue().typeName())));
    }
    if (!key.property.rangeCheck(value))
        throw Exceptions::ConfigAttributeException(rangeMessage(key, value));
    std::lock_guard<std::mutex> lock(m_storeMutex);
    writeLocked(toProfile ? *m_profileStore : *m_baseStore, fullKey(key.key), value);
}

void ConfigBase::writeLocked(QSettings& store, const QString& path, const QVariant& value)
{
    if (!platform::settings::canWrite(store))
        throwUnwritable(store, path);
    // A failed commit has to be undone in memory, so the old state is noted first; had tells a key
    // that was absent from one whose old value must be put back.
    const bool had = store.contains(path);
    const QVariant previous = store.value(path);
    store.setValue(path, value);
    if (!platform::settings::commit(store)) {
        // Keep reads in step with the file, which still holds the old value.
        if (had)
            store.setValue(path, previous);
        else
            store.remove(path);
        throwUnwritable(store, path);
    }
}

// With 5 in the profile store and a default of 3 the result is 5; with 7 in the base store as well
// it is 7. Without withDefault, a key stored nowhere gives an invalid QVariant.
QVariant ConfigBase::get(const ConfigKey& key, bool withDefault) const
{
    const QString path = fullKey(key.key);
    QVariant value;
    {
        std::lock_guard<std::mutex> lock(m_storeMutex);
        value = m_baseStore->value(path);
        if (!value.isValid())
            value = m_profileStore->value(path, withDefault ? key.property.defaultValue() : QVariant());
    }
    // Stored values are checked again because a settings file can change by other ways than set;
    // an invalid value means that nothing was stored.
    if (value.isValid() && !key.property.rangeCheck(value))
        throw Exceptions::ConfigAttributeException(rangeMessage(key, value));
    return value;
}

// Removes only the base value, so the next get falls back to the profile value and then to the
// default. An absent key returns early and needs no writable store.
void ConfigBase::resetProperty(const ConfigKey& key)
{
    const QString path = fullKey(key.key);
    std::lock_guard<std::mutex> lock(m_storeMutex);
    if (!m_baseStore->contains(path))
        return;
    if (!platform::settings::canWrite(*m_baseStore))
        throwUnwritable(*m_baseStore, path);
    m_baseStore->remove(path);
    if (!platform::settings::commit(*m_baseStore))
        throwUnwritable(*m_baseStore, path);
}

// Clears the group in the base store only; values in a named profile's own store stay and become
// visible again, ahead of the declared defaults.
void ConfigBase::resetToFactoryDefaults()
{
    // An empty group would remove every key of the store.
    if (m_group.isEmpty())
        return;
    std::lock_guard<std::mutex> lock(m_storeMutex);
    if (!platform::settings::canWrite(*m_baseStore))
        throwUnwritable(*m_baseStore, m_group);
    m_baseStore->remove(m_group);
    if (!platform::settings::commit(*m_baseStore))
        throwUnwritable(*m_baseStore, m_group);
}

QString ConfigBase::getFileName() const
{
    return m_baseStore->fileName();
}

QMap<QString, QMetaEnum> ConfigBase::enumMap() const
{
    return {};
}

// Goes by the text, so "TRUE" and a stored bool both work, while 1 or an empty text throws.
bool ConfigBase::variantToBool(const QVariant& value) const
{
    const QString text = value.toString().toLower();
    if (text == QLatin1String("true"))
        return true;
    if (text == QLatin1String("false"))
        return false;
    throw Exceptions::ConfigAttributeException(QStringLiteral("Cannot convert the setting to a boolean."));
}

float ConfigBase::variantToFloat(const QVariant& value) const
{
    return toNumber(value, &QVariant::toFloat, "a float");
}

double ConfigBase::variantToDouble(const QVariant& value) const
{
    return toNumber(value, &QVariant::toDouble, "a double");
}

int ConfigBase::variantToInt(const QVariant& value) const
{
    return toNumber(value, &QVariant::toInt, "an int");
}

QVariantList ConfigBase::variantToVariantList(const QVariant& value) const
{
    if (value.userType() == QMetaType::QVariantList)
        return value.toList();
    // Splits at runs of white space and keeps empty parts: "1 2" gives two texts, " 1" gives an
    // empty text and then "1". The items stay QString.
    if (value.userType() == QMetaType::QString) {
        static const QRegularExpression whiteSpace(QStringLiteral("(\\s+)"));
        QVariantList list;
        for (const QString& part : value.toString().split(whiteSpace, Qt::KeepEmptyParts))
            list.append(part);
        return list;
    }
    throw Exceptions::ConfigAttributeException(
        QStringLiteral("Cannot convert a %1 to a QVariantList.").arg(QString::fromLatin1(value.typeName())));
}

// Does not move the reader when the element is not this group. One value that does not fit makes
// the result false, yet the element is read to its end; unknown keys are skipped and are no error.
bool ConfigBase::stageFromXml(QXmlStreamReader& reader, bool toProfile, StagedSetValues& staged) const
{
    if (!reader.isStartElement() || reader.name() != m_group)
        return false;
    staged = StagedSetValues{m_group, toProfile, {}};
    const QMap<QString, ConfigProperty> properties = propertyMap();
    bool valid = true;
    while (reader.readNextStartElement()) {
        const auto property = properties.constFind(reader.name().toString());
        if (property == properties.cend()) {
            reader.skipCurrentElement();
            continue;
        }
        const ConfigKey key(property.key(), property.value());
        const QXmlStreamAttributes attributes = reader.attributes();
        const QString typeName = attributes.value(QLatin1String("type")).toString();
        // "liftoffSensitivityLaser" is read on every key element, after
        // "user", so that it wins where both are given.
        for (const QLatin1String name : {QLatin1String("user"), QLatin1String("liftoffSensitivityLaser")}) {
            // An empty attribute means that no value was stored, as writeXmlElement writes it, so
            // the key is left out rather than stored as an empty text.
            const QString text = attributes.value(name).toString();
            if (text.isEmpty())
                continue;
            const QVariant value = settings::variantFromText(text, typeName);
            bool fits = false;
            try {
                // An exception from the check counts as a misfit, so one bad value does not break
                // off the reading of the set.
                fits = !value.isNull() && key.property.propertyCheck(value);
            } catch (const Exceptions::ConfigAttributeException&) {
                fits = false;
            }
            if (fits)
                staged.values.emplace_back(key, value);
            else
                valid = false;
        }
        reader.skipCurrentElement();
    }
    return valid && !reader.hasError();
}

// Replaces the whole group. The base values are removed even when the profile store is the target,
// because get would prefer them to the values written here; keys missing from staged lose their
// base value too.
void ConfigBase::commitStaged(const StagedSetValues& staged)
{
    if (staged.group != m_group || m_group.isEmpty())
        return;
    QSettings& target = staged.toProfile ? *m_profileStore : *m_baseStore;
    std::lock_guard<std::mutex> lock(m_storeMutex);
    // Both stores are tested before the removal, so an unwritable target stops the call while the
    // old values are still there.
    if (!platform::settings::canWrite(*m_baseStore))
        throwUnwritable(*m_baseStore, m_group);
    if (!platform::settings::canWrite(target))
        throwUnwritable(target, m_group);
    m_baseStore->remove(m_group);
    for (const auto& [key, value] : staged.values)
        target.setValue(fullKey(key.key), value);
    if (!platform::settings::commit(*m_baseStore))
        throwUnwritable(*m_baseStore, m_group);
    if (&target != m_baseStore.get() && !platform::settings::commit(target))
        throwUnwritable(target, m_group);
}

bool ConfigBase::readFromXmlFile(QXmlStreamReader& reader)
{
    return readFromXml(reader, false);
}

bool ConfigBase::readFromXml(QXmlStreamReader& reader, bool toProfile)
{
    StagedSetValues staged;
    if (!stageFromXml(reader, toProfile, staged))
        return false;
    commitStaged(staged);
    return true;
}

// The three steps share m_writer, so they must run in this order, and the writer has to live until
// writeToXmlEnd.
void ConfigBase::writeToXmlFile(QXmlStreamWriter& writer)
{
    writeToXmlStart(writer);
    const QMap<QString, ConfigProperty> properties = propertyMap();
    for (auto it = properties.cbegin(); it != properties.cend(); ++it)
        writeXmlElement(ConfigKey(it.key(), it.value()));
    writeToXmlEnd();
}

void ConfigBase::writeToXmlStart(QXmlStreamWriter& writer)
{
    m_writer = &writer;
    m_writer->writeStartElement(m_group);
}

void ConfigBase::writeXmlElement(const ConfigKey& key)
{
    const ConfigProperty& property = key.property;
    m_writer->writeEmptyElement(key.key);
    m_writer->writeAttribute(QStringLiteral("default"), property.defaultValue().toString());
    // Passing false keeps the default out of "user": the attribute is empty unless a value is
    // stored, and a later import leaves the key unset. A stored value outside its range throws
    // here and ends the export.
    m_writer->writeAttribute(QStringLiteral("user"), get(key, false).toString());
    m_writer->writeAttribute(QStringLiteral("type"), QString::fromLatin1(property.defaultValue().typeName()));
    m_writer->writeAttribute(QStringLiteral("min"), property.minimum().toString());
    m_writer->writeAttribute(QStringLiteral("max"), property.maximum().toString());
}

void ConfigBase::writeToXmlEnd()
{
    m_writer->writeEndElement();
}

} // namespace Utilities
