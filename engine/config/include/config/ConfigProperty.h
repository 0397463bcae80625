#pragma once

#include <QPair>
#include <QString>
#include <QVariant>

namespace Utilities {

// (minimum, maximum) of a key; two invalid values make the unbounded range.
using rangeType = QPair<QVariant, QVariant>;

// What a configuration key holds: its default, the type of that default and
// an optional range. Immutable once built.
class ConfigProperty {
public:
    explicit ConfigProperty(
        const QVariant& defaultValue = QVariant(), const rangeType& range = rangeType(), int reserved = 0);

    const QVariant& defaultValue() const { return m_default; }
    int type() const { return m_type; }
    int reserved() const { return m_reserved; }
    const QVariant& minimum() const { return m_min; }
    const QVariant& maximum() const { return m_max; }

    // The value converts to the key's type. A text converts to a numeric
    // type only when it reads as a number of that type.
    bool typeCheck(const QVariant& value) const;
    // Within the range for int, unsigned int and double keys with both bounds
    // set; every other key passes. Throws ConfigAttributeException when the
    // value cannot be read as a double.
    bool rangeCheck(const QVariant& value) const;
    // typeCheck, then rangeCheck.
    bool propertyCheck(const QVariant& value) const;

private:
    QVariant m_default;
    int m_type;
    // Carried for callers that tag keys; nothing in the configuration reads it.
    int m_reserved;
    QVariant m_min;
    QVariant m_max;
};

// A key record: the key text inside its set and its property.
struct ConfigKey {
    ConfigKey(const QString& keyText, const ConfigProperty& keyProperty)
        : key(keyText)
        , property(keyProperty)
    {
    }

    const QString key;
    const ConfigProperty property;
};

} // namespace Utilities
