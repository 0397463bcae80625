#pragma once

#include "veneer/ConfigBase.h"
#include "veneer/ConfigProperty.h"
#include "veneer/Exceptions.h"
#include "veneer/VeneerExport.h"

#include <QSet>
#include <QString>
#include <QVariant>

#include <memory>

class QXmlStreamReader;
class QXmlStreamWriter;

namespace pb_utilities::detail {
class SettingsStore;
} // namespace pb_utilities::detail

// The extensions' edition of the settings store. It behaves as the
// program's (pb_utilities::ConfigBase: the same checks, messages, XML form
// and conversions) with three differences: its stores belong to the
// extensions' own product, "Pebble Cord", so that extension settings and
// program settings never see each other; a settings object may have a named
// profile with a store of its own; and it keeps the older key table
// (configVevoVu).
namespace Utilities {
inline namespace ExtensionEdition {

using pb_utilities::ConfigKey;
using pb_utilities::ConfigProperty;
using pb_utilities::EnumMap;
using pb_utilities::PropertyMap;
using pb_utilities::rangeType;
using pb_utilities::StagedSettings;

namespace Exceptions {
using pb_utilities::Exceptions::BaseException;
using pb_utilities::Exceptions::ConfigAttributeException;
using pb_utilities::Exceptions::ConfigException;
using pb_utilities::Exceptions::tag_error_message;
} // namespace Exceptions

// Typed, checked access to one group of the extensions' settings. Reads look
// in the base store (the user's, or the machine's), then in the profile's
// store, then take the default; writes go to either. A profile named ""
// or "default" (in any case) has no store of its own.
class VENEER_EXPORT ConfigBase {
public:
    // Throws ConfigAttributeException for a profile name that cannot name a
    // store (letters, digits, "_", "-" and "." only, not starting with ".").
    ConfigBase(const QString& profile, bool global);
    ConfigBase(const ConfigBase&) = delete;
    ConfigBase& operator=(const ConfigBase&) = delete;

    QString fullKey(const QString& name) const;
    QString group() const { return m_group; }
    QString profileName() const { return m_profileName; }

    // The base store's value, else the profile's, else the default
    // (useDefault) or an invalid QVariant.
    QVariant get(const ConfigKey& key, bool useDefault) const;
    // Checked as pb_utilities::ConfigBase::set; into the profile's store
    // (toProfile) or the base store.
    void set(const ConfigKey& key, const QVariant& value, bool toProfile);
    // Both act on the base store only.
    void resetProperty(const ConfigKey& key);
    void resetToFactoryDefaults();

    void writeToXmlFile(QXmlStreamWriter& writer);
    bool writeToXmlStart(QXmlStreamWriter& writer);
    bool writeXmlElement(const ConfigKey& key);
    bool writeToXmlEnd();

    // readFromXml into the base store.
    virtual bool readFromXmlFile(QXmlStreamReader& reader);
    // As pb_utilities::ConfigBase::readFromXml (all or nothing): clears the
    // group in the base store and writes the values into the profile's store
    // (toProfile) or the base store.
    virtual bool readFromXml(QXmlStreamReader& reader, bool toProfile);
    bool stageFromXml(QXmlStreamReader& reader, StagedSettings& staged) const;
    void commitStaged(const StagedSettings& staged, bool toProfile);
    QString lastError() const { return m_lastError; }

    // The base store's file.
    virtual QString getFileName() const;
    virtual PropertyMap propertyMap() const = 0;
    virtual EnumMap enumMap() const;

    bool variantToBool(const QVariant& value) const;
    float variantToFloat(const QVariant& value) const;
    double variantToDouble(const QVariant& value) const;
    int variantToInt(const QVariant& value) const;
    QVariantList variantToVariantList(const QVariant& value) const;

protected:
    ~ConfigBase();

    void setGroup(const QString& group) { m_group = group; }
    void setSecretKeys(const QSet<QString>& names) { m_secretKeys = names; }

private:
    // Commits an import: false, with the reason kept, when it cannot be written.
    bool commitImport(const StagedSettings& staged, bool toProfile);

    std::unique_ptr<pb_utilities::detail::SettingsStore> m_settings;
    QString m_group;
    QXmlStreamWriter* m_writer = nullptr;
    QString m_profileName;
    QSet<QString> m_secretKeys;
    mutable QString m_lastError;
};

} // namespace ExtensionEdition
} // namespace Utilities
