#pragma once

#include "veneer/ConfigBaseCommon.h"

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
class VENEER_EXPORT ConfigBase : public pb_utilities::ConfigBaseCommon {
public:
    // Throws ConfigAttributeException for a profile name that cannot name a
    // store (letters, digits, "_", "-" and "." only, not starting with ".").
    ConfigBase(const QString& profile, bool global);

    QString profileName() const { return m_profileName; }

    // Checked as pb_utilities::ConfigBase::set; into the profile's store
    // (toProfile) or the base store.
    void set(const ConfigKey& key, const QVariant& value, bool toProfile);

    // readFromXml into the base store.
    virtual bool readFromXmlFile(QXmlStreamReader& reader);
    // As pb_utilities::ConfigBase::readFromXml (all or nothing): clears the
    // group in the base store and writes the values into the profile's store
    // (toProfile) or the base store.
    virtual bool readFromXml(QXmlStreamReader& reader, bool toProfile);
    void commitStaged(const StagedSettings& staged, bool toProfile);

protected:
    ~ConfigBase() = default;

private:
    QString m_profileName;
};

} // namespace ExtensionEdition
} // namespace Utilities
