#pragma once

#include "config/ConfigAttributeException.h"
#include "config/ConfigProperty.h"

#include <QMap>
#include <QMetaEnum>
#include <QSettings>
#include <QString>
#include <QVariant>

#include <memory>
#include <mutex>
#include <utility>
#include <vector>

class QXmlStreamReader;
class QXmlStreamWriter;

namespace Utilities {

class ConfigBase;

// Values of one set element read from XML, checked against the set's keys
// but not yet written: imports stage every element of a document first and
// write only when the whole document is complete and valid.
struct StagedSetValues {
    QString group;
    bool toProfile = false;
    std::vector<std::pair<ConfigKey, QVariant>> values;
};

// One configuration set: typed keys of one group, read with one precedence
// everywhere (the shared base store, else the profile's own store, else the
// key's default) and written with type and range checks.
//
// The base store (organisation "Velmor", application "Quillpad.Settings") is
// shared by every profile; a profile's own store is "Quillpad.Profiles." and
// the profile name. The empty name and every letter case of "default" use the
// base store for both. Store access is serialised per set object, so one set
// may be read from several engine threads.
class ConfigBase {
public:
    explicit ConfigBase(const QString& profileName);
    virtual ~ConfigBase();
    ConfigBase(const ConfigBase&) = delete;
    ConfigBase& operator=(const ConfigBase&) = delete;

    QString fullKey(const QString& key) const;
    const QString& group() const { return m_group; }
    const QString& profileName() const { return m_profileName; }

    // Checked write into the profile store (toProfile) or the base store.
    // Throws ConfigAttributeException on a wrong type, an out-of-range value
    // or a store that cannot be written; nothing is changed then.
    void set(const ConfigKey& key, const QVariant& value, bool toProfile);
    // Base store, else profile store, else the default (withDefault) or an
    // invalid value. Throws ConfigAttributeException for a value out of range.
    QVariant get(const ConfigKey& key, bool withDefault) const;
    // Removes the key, or the whole group, from the base store.
    void resetProperty(const ConfigKey& key);
    void resetToFactoryDefaults();

    // The set element: one empty element per key of propertyMap() with the
    // attributes "default", "user", "type", "min" and "max".
    void writeToXmlFile(QXmlStreamWriter& writer);
    void writeToXmlStart(QXmlStreamWriter& writer);
    void writeXmlElement(const ConfigKey& key);
    void writeToXmlEnd();

    // Reads the set element at which the reader stands into the base store.
    virtual bool readFromXmlFile(QXmlStreamReader& reader);
    // Reads the set element at which the reader stands into the profile store
    // (toProfile) or the base store, after clearing the group in the base
    // store. Nothing is changed unless the element is complete and every
    // value converts; then false is returned.
    virtual bool readFromXml(QXmlStreamReader& reader, bool toProfile);
    // The file of the base store.
    virtual QString getFileName() const;

    // Parses and checks the set element at which the reader stands without
    // writing; false when it names another set, breaks off or holds a value
    // that does not convert or does not fit its key. The reader ends on the
    // element's end.
    bool stageFromXml(QXmlStreamReader& reader, bool toProfile, StagedSetValues& staged) const;
    // Writes staged values: clears the group in the base store, then stores
    // every value. Throws ConfigAttributeException when a store cannot be
    // written.
    void commitStaged(const StagedSetValues& staged);

    // The keys the set exports and imports, ordered by key text.
    virtual QMap<QString, ConfigProperty> propertyMap() const = 0;
    // Keys whose int values are members of an enumeration of Utilities::Enums.
    virtual QMap<QString, QMetaEnum> enumMap() const;

    // Conversions of the getters; each throws ConfigAttributeException
    // instead of guessing.
    bool variantToBool(const QVariant& value) const;
    float variantToFloat(const QVariant& value) const;
    double variantToDouble(const QVariant& value) const;
    int variantToInt(const QVariant& value) const;
    QVariantList variantToVariantList(const QVariant& value) const;

    // Reads a key with its default and converts it the way Kind says (see
    // ConfigValue.h); the getters of the sets are made of this.
    template <class Kind> typename Kind::result read(const ConfigKey& key) const
    {
        return Kind::convert(*this, key, get(key, true));
    }

protected:
    void setGroup(const QString& group) { m_group = group; }

private:
    bool usesBaseStoreOnly() const { return m_profileStore == m_baseStore.get(); }
    void writeLocked(QSettings& store, const QString& path, const QVariant& value);

    // The profile's store, or the base store itself for the default profile.
    QSettings* m_profileStore = nullptr;
    std::unique_ptr<QSettings> m_baseStore;
    std::unique_ptr<QSettings> m_ownProfileStore;
    QString m_group;
    QXmlStreamWriter* m_writer = nullptr;
    QString m_profileName;
    mutable std::mutex m_storeMutex;
};

// True for a profile name that may become part of a settings file name:
// letters, digits, "_", "-" and ".", not starting with ".", at most 64
// characters. The empty name (the default profile) is accepted too.
bool isValidProfileName(const QString& name);

} // namespace Utilities
