#pragma once

#include "veneer/ConfigProperty.h"

#include <QString>
#include <QVariant>

// The checks and conversions that both settings editions share, with their
// messages.
namespace pb_utilities::detail {

// Throws Exceptions::ConfigAttributeException with the message, in the local
// 8-bit encoding.
[[noreturn]] void throwAttribute(const QString& message);

QString typeMessage(const ConfigKey& key, const QVariant& value);
QString rangeMessage(const ConfigKey& key, const QVariant& value);

// The checks of a write: the value's type converts to the key's type, and
// the value lies in the key's range. Throws with the message of the check
// that failed.
void checkWrite(const ConfigKey& key, const QVariant& value);
// The check of a read: a value (not an absent one) lies in the key's range.
void checkRead(const ConfigKey& key, const QVariant& value);

// Whether the value would come back out of the key's typed accessor: stricter
// than the type check, which only asks about types. Imports and brand
// defaults, whose values come from files, are held to it.
bool readsAsKeyType(const ConfigProperty& property, const QVariant& value);

bool toBool(const QVariant& value);
float toFloat(const QVariant& value);
double toDouble(const QVariant& value);
int toInt(const QVariant& value);
QVariantList toVariantList(const QVariant& value);

} // namespace pb_utilities::detail
