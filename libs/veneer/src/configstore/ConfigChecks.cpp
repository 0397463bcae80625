/*
 * Checks and converts setting values, reporting failures through throwAttribute as a
 * ConfigAttributeException. The check functions test a value against its key's type and range, and
 * the to... functions turn a stored value into a C++ type. readsAsKeyType is the exception: it
 * answers with a bool and leaves the reaction to its caller.
 */
#include "ConfigChecks.h"

#include "veneer/Exceptions.h"

#include <QPoint>
#include <QRegularExpression>

namespace pb_utilities::detail {

void throwAttribute(const QString& message)
{
    throw Exceptions::ConfigAttributeException(message.toLocal8Bit().toStdString());
}

QString typeMessage(const ConfigKey& key, const QVariant& value)
{
    return QStringLiteral("You tried to write a '%1' in the setting '%2' which reguires a '%3'. Aborting")
        .arg(QString::fromLatin1(value.typeName()), key.first,
            QString::fromLatin1(key.second.defaultValue().typeName()));
}

QString rangeMessage(const ConfigKey& key, const QVariant& value)
{
    // Numbers are shown with six significant digits, so 1234567 appears as 1.23457e+06 in the
    // message.
    return QStringLiteral(
        "Error writing %1 into parameter %2: the value is out of the range [%3, %4] . Aborting")
        .arg(QString::number(value.toDouble(), 'g', 6), key.first,
            QString::number(key.second.minimum().toDouble(), 'g', 6),
            QString::number(key.second.maximum().toDouble(), 'g', 6));
}

void checkWrite(const ConfigKey& key, const QVariant& value)
{
    // The type goes first, so a value of the wrong type is reported as such and not as out of
    // range.
    if (!key.second.typeCheck(value))
        throwAttribute(typeMessage(key, value));
    if (!key.second.rangeCheck(value))
        throwAttribute(rangeMessage(key, value));
}

void checkRead(const ConfigKey& key, const QVariant& value)
{
    // An invalid QVariant holds no value to compare, so it passes; the type is not checked on
    // reading.
    if (value.isValid() && !key.second.rangeCheck(value))
        throwAttribute(rangeMessage(key, value));
}

bool readsAsKeyType(const ConfigProperty& property, const QVariant& value)
{
    if (!property.typeCheck(value))
        return false;
    bool ok = true;
    switch (property.type()) {
    case QMetaType::Bool: {
        const QString text = value.toString().toLower();
        // Only the words count, in any case: a bool true reads as "true" and passes, while the
        // number 1 reads as "1" and fails.
        return text == QLatin1String("true") || text == QLatin1String("false");
    }
    // Numbers as their text reads, the form an export writes them in: a
    // true or a 3.5 would pass as a number's 1 or 3 here and then not
    // import again from the export.
    case QMetaType::Int:
        // The parsed number is dropped, only ok matters: "12" passes, "3.5" and "true" do not.
        value.toString().toInt(&ok);
        return ok;
    case QMetaType::UInt:
        value.toString().toUInt(&ok);
        return ok;
    case QMetaType::Float:
        value.toString().toFloat(&ok);
        return ok;
    case QMetaType::Double:
        value.toString().toDouble(&ok);
        return ok;
    default: {
        // convert() changes the variant in place, so it works on a copy.
        QVariant converted = value;
        return converted.convert(property.type());
    }
    }
}

bool toBool(const QVariant& value)
{
    const QString text = value.toString().toLower();
    if (text == QLatin1String("true"))
        return true;
    if (text == QLatin1String("false"))
        return false;
    // Anything else ends here, including "1", "yes" and an invalid variant, whose text is empty.
    throwAttribute(QStringLiteral("Cannot convert the setting to a boolean."));
}

float toFloat(const QVariant& value)
{
    bool ok = false;
    const float result = value.toFloat(&ok);
    // The flag is what tells a real 0 from a failed conversion, since both return 0. The two
    // functions below rely on it in the same way.
    if (!ok)
        throwAttribute(QStringLiteral("Cannot convert the setting to a float."));
    return result;
}

double toDouble(const QVariant& value)
{
    bool ok = false;
    const double result = value.toDouble(&ok);
    if (!ok)
        throwAttribute(QStringLiteral("Cannot convert the setting to a double."));
    return result;
}

int toInt(const QVariant& value)
{
    bool ok = false;
    const int result = value.toInt(&ok);
    if (!ok)
        throwAttribute(QStringLiteral("Cannot convert the setting to an int."));
    return result;
}

QVariantList toVariantList(const QVariant& value)
{
    if (value.userType() == QMetaType::QVariantList)
        return value.toList();
    if (value.userType() == QMetaType::QString) {
        static const QRegularExpression whiteSpace(QStringLiteral("(\\s+)"));
        QVariantList items;
        // A run of white space is one separator, so "a  b" gives two items. Empty parts are kept:
        // " a" gives an empty item and "a", and an empty text gives one empty item.
        for (const QString& part : value.toString().split(whiteSpace, Qt::KeepEmptyParts))
            items.append(part);
        return items;
    }
    // Only the two exact types above are taken, so even a QStringList ends in this exception.
    throwAttribute(
        QStringLiteral("Cannot convert a %1 to a QVariantList.").arg(QString::fromLatin1(value.typeName())));
}

} // namespace pb_utilities::detail
