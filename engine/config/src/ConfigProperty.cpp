/*
 * Decides whether a value may be stored under a key. The default value given at construction fixes
 * the expected type, and propertyCheck() tests first the type and then the range.
 */
#include "config/ConfigProperty.h"

#include "config/ConfigAttributeException.h"

namespace Utilities {

namespace {

bool isNumericType(int type)
{
    switch (type) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

} // namespace

ConfigProperty::ConfigProperty(const QVariant& defaultValue, const rangeType& range, int reserved)
    : m_default(defaultValue)
    , m_type(defaultValue.userType())
    , m_reserved(reserved)
    , m_min(range.first)
    , m_max(range.second)
{
}

bool ConfigProperty::typeCheck(const QVariant& value) const
{
    if (!value.canConvert(m_type))
        return false;
    // QVariant lets any text "convert" to a number; a text that is no number
    // would only fail later, in a getter on an engine thread.
    if (isNumericType(m_type)
        && (value.userType() == QMetaType::QString || value.userType() == QMetaType::QByteArray)) {
        // Converts a copy, so the caller's value keeps its own type.
        QVariant converted = value;
        return converted.convert(m_type);
    }
    return true;
}

bool ConfigProperty::rangeCheck(const QVariant& value) const
{
    if (!m_min.isValid() || !m_max.isValid())
        return true;
    // Other types, float among them, pass whatever their bounds say.
    if (m_type != QMetaType::Int && m_type != QMetaType::UInt && m_type != QMetaType::Double)
        return true;
    bool ok = false;
    // Compared as a double, so -0.5 fails against [0, 10] instead of being cut to 0.
    const double number = value.toDouble(&ok);
    if (!ok)
        throw Exceptions::ConfigAttributeException(QStringLiteral("Cannot convert the setting to a double."));
    // Written so that a NaN fails.
    return m_min.toDouble() <= number && number <= m_max.toDouble();
}

bool ConfigProperty::propertyCheck(const QVariant& value) const
{
    // The order matters: text such as "abc" is refused by typeCheck() before rangeCheck() could
    // throw on it.
    return typeCheck(value) && rangeCheck(value);
}

} // namespace Utilities
