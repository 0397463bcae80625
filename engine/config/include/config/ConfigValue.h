#pragma once

#include "config/ConfigBase.h"

#include <QString>
#include <QVariant>

#include <vector>

// How a getter turns the value it reads into its result. The key tables of
// the sets name one of these per key; ConfigBase::read applies it.
namespace Utilities::ConfigValue {

struct String {
    using result = QString;
    static QString convert(const ConfigBase&, const ConfigKey&, const QVariant& value)
    {
        return value.toString();
    }
};

// A value taken through one of ConfigBase's conversions, which throw instead
// of guessing.
template <typename T, T (ConfigBase::*To)(const QVariant&) const> struct Checked {
    using result = T;
    static T convert(const ConfigBase& set, const ConfigKey&, const QVariant& value)
    {
        return (set.*To)(value);
    }
};

using Bool = Checked<bool, &ConfigBase::variantToBool>;
using Int = Checked<int, &ConfigBase::variantToInt>;
using Float = Checked<float, &ConfigBase::variantToFloat>;
using Double = Checked<double, &ConfigBase::variantToDouble>;

// Enumeration-valued keys: the plain integer conversion, 0 for a value that
// is not a number; never throws.
struct PlainInt {
    using result = int;
    static int convert(const ConfigBase&, const ConfigKey&, const QVariant& value) { return value.toInt(); }
};

// A bool that never throws: "false", "0" and the empty text are false, any
// other text true; a value that does not convert to bool is false.
struct LenientBool {
    using result = bool;
    static bool convert(const ConfigBase&, const ConfigKey&, const QVariant& value)
    {
        return value.canConvert(QMetaType::Bool) && value.toBool();
    }
};

namespace detail {
template <typename T> T elementOf(const QVariant& element);
template <> inline int elementOf<int>(const QVariant& element)
{
    return element.toInt();
}
template <> inline float elementOf<float>(const QVariant& element)
{
    return element.toFloat();
}
template <> inline double elementOf<double>(const QVariant& element)
{
    return element.toDouble();
}

// Logs that a fixed-size list key held the wrong number of elements.
void warnListCount(const ConfigBase& set, const ConfigKey& key, int expected, int found);
} // namespace detail

// A list kept as a text of numbers separated by white space (or a stored
// list). Elements that are not numbers read as 0. With Count > 0 the readers
// rely on exactly that many elements: a stored list of another length is
// replaced by the default, with a warning.
template <typename T, int Count = 0> struct List {
    using result = std::vector<T>;
    static result convert(const ConfigBase& set, const ConfigKey& key, const QVariant& value)
    {
        result values = elements(set, value);
        if (Count > 0 && static_cast<int>(values.size()) != Count) {
            detail::warnListCount(set, key, Count, static_cast<int>(values.size()));
            values = elements(set, key.property.defaultValue());
        }
        return values;
    }

private:
    static result elements(const ConfigBase& set, const QVariant& value)
    {
        const QVariantList list = set.variantToVariantList(value);
        result values;
        values.reserve(list.size());
        for (const QVariant& element : list)
            values.push_back(detail::elementOf<T>(element));
        return values;
    }
};

// Names without commas, for use inside the key tables' macros.
using IntList = List<int>;
using FloatList = List<float>;
using DoubleList = List<double>;
using IntList4 = List<int, 4>;
using DoubleList2 = List<double, 2>;
using DoubleList3 = List<double, 3>;

} // namespace Utilities::ConfigValue

// Helpers for the key tables of the sets. A table is an X-macro with one
// entry per key: X(keyText, ConfigValue kind, default[, second default]).

// A member of a set's key table struct.
#define QP_CONFIG_KEY_MEMBER(name, kind, defaultValue)                                                       \
    const ::Utilities::ConfigKey name{                                                                       \
        QStringLiteral(#name), ::Utilities::ConfigProperty(QVariant(defaultValue))};
// An entry of the table's all() list.
#define QP_CONFIG_KEY_ADDRESS(name, ...) &name,
// The getter of a key, named like the key.
#define QP_CONFIG_GETTER_DECL(name, kind, ...) kind::result name() const;
#define QP_CONFIG_GETTER_DEF(Class, name, kind)                                                              \
    kind::result Class::name() const                                                                         \
    {                                                                                                        \
        return read<kind>(keys().name);                                                                      \
    }
