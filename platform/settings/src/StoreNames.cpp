/*
 * Checks profile names and converts setting texts to named types, without any shared state.
 */
#include "settings/StoreNames.h"

#include <QByteArray>

namespace settings {

bool isValidProfileName(const QString& name)
{
    if (name.isEmpty() || name.size() > kMaxProfileNameLength || name.startsWith(QLatin1Char('.')))
        return false;
    for (const QChar c : name) {
        // Plain ASCII ranges, so letters such as "é" are refused.
        const char16_t u = c.unicode();
        const bool allowed = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9')
            || u == '_' || u == '-' || u == '.';
        if (!allowed)
            return false;
    }
    return true;
}

QVariant variantFromText(const QString& text, const QString& typeName)
{
    const QByteArray name = typeName.toLatin1();
    // Names that are not built in come back as UserType and are then looked up among the
    // registered types.
    int type = QVariant::nameToType(name.constData());
    if (type == QVariant::UserType)
        type = QMetaType::type(name.constData());
    if (type == QMetaType::UnknownType)
        return QVariant();
    QVariant value(text);
    // "12x" as "int" fails here.
    if (!value.convert(type))
        return QVariant();
    return value;
}

} // namespace settings
