/*
 * Describes one setting by its default, version and bounds, and checks values against them. The
 * type comes from the default value: a key declared with 5 is an Int key, one declared with 5.0 a
 * Double key.
 */
#include "veneer/ConfigProperty.h"

#include "ConfigChecks.h"

namespace pb_utilities {

ConfigProperty::ConfigProperty(const QVariant& defaultValue, rangeType range, int version)
    : m_defaultValue(defaultValue)
    , m_type(defaultValue.userType())
    , m_version(version)
    , m_minimum(std::move(range.first))
    , m_maximum(std::move(range.second))
{
}

bool ConfigProperty::typeCheck(const QVariant& value) const
{
    return value.canConvert(m_type);
}

bool ConfigProperty::versionCheck(const QVariant&) const
{
    return true;
}

bool ConfigProperty::rangeCheck(const QVariant& value) const
{
    // A bound counts only together with the other: with a minimum alone, nothing is checked.
    if (!m_minimum.isValid() || !m_maximum.isValid())
        return true;
    if (m_type != QMetaType::Int && m_type != QMetaType::UInt && m_type != QMetaType::Double)
        return true;
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok)
        detail::throwAttribute(QStringLiteral("Cannot convert the setting to a double."));
    // Written so that a NaN fails.
    return m_minimum.toDouble() <= number && number <= m_maximum.toDouble();
}

bool ConfigProperty::propertyCheck(const QVariant& value) const
{
    // A convertible type can still make rangeCheck throw instead of returning false: the text
    // "abc" does for a bounded Int key.
    return typeCheck(value) && rangeCheck(value);
}

} // namespace pb_utilities
