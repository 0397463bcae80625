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
} // namespace detail

// Values of one settings element read from XML and checked against the keys
// of the class, not yet written. An import checks every element of a
// document first and writes only when all of them are sound.
struct StagedSettings {
    QString group;
    std::vector<std::pair<ConfigKey, QVariant>> values;
};

// Typed, checked access to one group of the platform settings store, in the
// user's own store or in the machine-wide one. A settings class derives from
// it, sets its group in its constructor and lists its keys; objects are
// short-lived: build one on the stack, read or write, drop it.
//
// Every failure throws Exceptions::ConfigAttributeException (code 6001):
// a value of the wrong type or out of its range (nothing is written then), a
// stored value that does not convert, a store that cannot be written.
//
// Keys that the class names as secrets (the proxy password) are kept in the
// desktop keyring, never in the store; XML carries them without their value.
class VENEER_EXPORT ConfigBase {
public:
    // global: the machine-wide store, else the user's own store.
    explicit ConfigBase(bool global);
    ConfigBase(const ConfigBase&) = delete;
    ConfigBase& operator=(const ConfigBase&) = delete;

    // "group/name", the key under which the store keeps a key's value.
    QString fullKey(const QString& name) const;
    QString group() const { return m_group; }

    // The stored value as the store delivers it; when nothing is stored, the
    // key's default (useDefault) or an invalid QVariant. Throws when the
    // value is out of the key's range.
    QVariant get(const ConfigKey& key, bool useDefault) const;
    // Stores the value as passed (a text for an int key stays a text) after
    // the type and range checks; throws, and changes nothing, when one fails
    // or the store cannot be written.
    void set(const ConfigKey& key, const QVariant& value);
    // The key, or the whole group, reads its default again.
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

    // Imports the element at which the reader stands: replaces the group
    // with the element's values. Nothing changes, and the result is false,
    // when the element names another group, breaks off, holds a value that
    // does not convert to its type or does not fit its key, or the store
    // cannot be written; lastError() then says why. Elements that name no
    // key are skipped; a key with an empty "user" attribute reads its
    // default afterwards. The reader ends on the element's end.
    virtual bool readFromXmlFile(QXmlStreamReader& reader);
    virtual bool readFromXml(QXmlStreamReader& reader);
    // The two halves of readFromXml, for documents that hold several
    // settings elements: stage each, and commit them once all are sound.
    // commitStaged throws when a store or the keyring cannot be written.
    bool stageFromXml(QXmlStreamReader& reader, StagedSettings& staged) const;
    void commitStaged(const StagedSettings& staged);
    // Why the last import or stage failed; empty after one that succeeded.
    QString lastError() const { return m_lastError; }

    // The file of the store.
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
    // Not deleted through a pointer to the base: settings classes are built
    // on the stack.
    ~ConfigBase();

    void setGroup(const QString& group) { m_group = group; }
    // Names of the keys kept in the keyring.
    void setSecretKeys(const QSet<QString>& names) { m_secretKeys = names; }
    bool isSecret(const QString& name) const { return m_secretKeys.contains(name); }

private:
    // Commits an import: false, with the reason kept, when it cannot be written.
    bool commitImport(const StagedSettings& staged, bool toProfile);

    std::unique_ptr<detail::SettingsStore> m_settings;
    QString m_group;
    QXmlStreamWriter* m_writer = nullptr;
    QSet<QString> m_secretKeys;
    mutable QString m_lastError;
};

} // namespace pb_utilities
