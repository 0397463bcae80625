#pragma once

#include "veneer/VeneerExport.h"

#include <QMetaEnum>
#include <QString>
#include <QVariant>

#include <map>
#include <utility>

namespace pb_utilities {

// The range of a key: minimum, then maximum. An invalid bound leaves that side
// open.
using rangeType = std::pair<QVariant, QVariant>;

// What a settings key holds: its default, the type of that default and an
// optional range. A plain value, copied freely.
class VENEER_EXPORT ConfigProperty {
public:
    // `version` is carried for the key tables and read by nothing.
    ConfigProperty(const QVariant& defaultValue, rangeType range, int version);

    const QVariant& defaultValue() const { return m_defaultValue; }
    // The QVariant type id of the default.
    int type() const { return m_type; }
    int version() const { return m_version; }
    const QVariant& minimum() const { return m_minimum; }
    const QVariant& maximum() const { return m_maximum; }

    // Whether the value's type converts to the key's type. It asks about the
    // type, not the value: any text passes for an int key.
    bool typeCheck(const QVariant& value) const;
    // True for every value.
    bool versionCheck(const QVariant& value) const;
    // Within [minimum, maximum] for int, unsigned int and double keys whose
    // two bounds are set; every other key passes. Throws
    // ConfigAttributeException when a checked value does not read as a double.
    bool rangeCheck(const QVariant& value) const;
    // typeCheck, then rangeCheck.
    bool propertyCheck(const QVariant& value) const;

private:
    QVariant m_defaultValue;
    int m_type;
    int m_version;
    QVariant m_minimum;
    QVariant m_maximum;
};

// A key constant: the key name (the last part of the stored key, and the XML
// element name) with its property.
using ConfigKey = std::pair<QString, ConfigProperty>;

// Keys by name, in code-unit order of the names (capitals first): the order
// of XML exports.
using PropertyMap = std::map<QString, ConfigProperty>;
// The enumeration that names the values of an enumeration-valued key.
using EnumMap = std::map<QString, QMetaEnum>;

} // namespace pb_utilities
