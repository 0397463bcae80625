#pragma once

#include "veneer/ConfigProperty.h"
#include "veneer/Exceptions.h"
#include "veneer/VeneerExport.h"

#include <QSet>
#include <QString>
#include <QVariant>

#include <memory>
#include <utility>
#include <vector>

class QXmlStreamReader;
class QXmlStreamWriter;

namespace pb_utilities {

namespace detail {
class SettingsStore;
struct SettingsEdition;
} // namespace detail

// Values of one settings element read from XML and checked against the keys
// of the class, not yet written. An import checks every element of a
// document first and writes only when all of them are sound.
struct StagedSettings {
    QString group;
    std::vector<std::pair<ConfigKey, QVariant>> values;
};

// Typed, checked access to one group of a settings store: what the program's
// settings classes (ConfigBase) and the extensions' (whose objects may also
// have a profile with a store of its own) have in common. The editions add
// how they write: into the base store only, or into it or the profile's.
//
// Every failure throws Exceptions::ConfigAttributeException (code 6001):
// a value of the wrong type or out of its range (nothing is written then), a
// stored value that does not convert, a store that cannot be written.
//
// Keys that the class names as secrets (the proxy password) are kept in the
// desktop keyring, never in the store; XML carries them without their value.
class VENEER_EXPORT ConfigBaseCommon {
public:
    ConfigBaseCommon(const ConfigBaseCommon&) = delete;
    ConfigBaseCommon& operator=(const ConfigBaseCommon&) = delete;

    // "group/name", the key under which the store keeps a key's value.
    QString fullKey(const QString& name) const;
    QString group() const { return m_group; }

    // The stored value as the store delivers it (the base store's, then the
    // profile's); when nothing is stored, the key's default (useDefault) or an
    // invalid QVariant. Throws when the value is out of the key's range.
    QVariant get(const ConfigKey& key, bool useDefault) const;
    // The key, or the whole group, reads its default again (base store).
    void resetProperty(const ConfigKey& key);
    void resetToFactoryDefaults();

    // XML form: an element named after the group holding one empty element
    // per key of propertyMap(), in key-name order, with the attributes
    // "default", "user" (the effective value), "type", "min" and "max".
    void writeToXmlFile(QXmlStreamWriter& writer);
    bool writeToXmlStart(QXmlStreamWriter& writer);
    // Need a preceding writeToXmlFile or writeToXmlStart on this object;
    // false without one.
    bool writeXmlElement(const ConfigKey& key);
    bool writeToXmlEnd();

    // The first half of an import, for documents that hold several settings
    // elements: stage each, and commit them once all are sound. Nothing
    // changes, and the result is false, when the element names another
    // group, breaks off, or holds a value that does not convert to its type
    // or does not fit its key; lastError() then says why. Elements that name
    // no key are skipped.
    bool stageFromXml(QXmlStreamReader& reader, StagedSettings& staged) const;
    // Why the last import or stage failed; empty after one that succeeded.
    QString lastError() const { return m_lastError; }

    // The base store's file.
    virtual QString getFileName() const;

    // The keys that take part in XML export and import.
    virtual PropertyMap propertyMap() const = 0;
    // For enumeration-valued keys, the enumeration of their values. XML
    // carries numbers and does not consult it.
    virtual EnumMap enumMap() const;

    // The conversions of the typed accessors; each throws instead of guessing.
    bool variantToBool(const QVariant& value) const;
    float variantToFloat(const QVariant& value) const;
    double variantToDouble(const QVariant& value) const;
    int variantToInt(const QVariant& value) const;
    QVariantList variantToVariantList(const QVariant& value) const;

protected:
    // global: the machine-wide store, else the user's own; profile: the name
    // of a profile with a store of its own, or empty.
    ConfigBaseCommon(const detail::SettingsEdition& edition, bool global, const QString& profile);
    // Not deleted through a pointer to the base: settings classes are built
    // on the stack.
    ~ConfigBaseCommon();

    void setGroup(const QString& group) { m_group = group; }
    // Names of the keys kept in the keyring.
    void setSecretKeys(const QSet<QString>& names) { m_secretKeys = names; }
    bool isSecret(const QString& name) const { return m_secretKeys.contains(name); }

    // Stores the value as passed after the type and range checks, into the
    // profile's store (toProfile) or the base store; throws, and changes
    // nothing, when one fails or the store cannot be written.
    void setValue(const ConfigKey& key, const QVariant& value, bool toProfile);
    // Replaces the group with the element's values (all or nothing); false,
    // with the reason kept for lastError(), when the element does not stage
    // or the store cannot be written.
    bool importFromXml(QXmlStreamReader& reader, bool toProfile);
    // The second half of an import; throws when a store or the keyring
    // cannot be written.
    void commitStagedTo(const StagedSettings& staged, bool toProfile);

private:
    bool commitImport(const StagedSettings& staged, bool toProfile);

    std::unique_ptr<detail::SettingsStore> m_settings;
    QString m_group;
    QXmlStreamWriter* m_writer = nullptr;
    QSet<QString> m_secretKeys;
    mutable QString m_lastError;
};

} // namespace pb_utilities
