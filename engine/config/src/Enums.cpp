/*
 * Translates enumeration values to and from their key texts through Qt's meta-object data, and
 * classifies products by optics and scanner type. The public string functions pass an enumeration
 * name to two local helpers, which look it up with metaEnum().
 */
#include "config/Enums.h"

#include <QMetaEnum>

namespace Utilities {

namespace {

constexpr int kUndefined = 65535;

// An unknown key and an unknown enumeration name both end as kUndefined, because keyToValue() then
// clears ok.
int fromString(const char* enumeration, const QString& key)
{
    // QMetaEnum also accepts scoped names ("Utilities::Enums::EProduct_..."):
    // only the bare key text names a value.
    if (key.contains(QLatin1String("::")))
        return kUndefined;
    const QMetaEnum meta = Enums::metaEnum(enumeration);
    bool ok = false;
    const int value = meta.keyToValue(key.toLatin1().constData(), &ok);
    return ok ? value : kUndefined;
}

QString toString(const char* enumeration, int value)
{
    // valueToKey() gives a null pointer for a value without a key, which becomes a null QString.
    return QString::fromLatin1(Enums::metaEnum(enumeration).valueToKey(value));
}

} // namespace

QMetaEnum Enums::metaEnum(const char* enumerationName)
{
    const int index = staticMetaObject.indexOfEnumerator(enumerationName);
    return index < 0 ? QMetaEnum() : staticMetaObject.enumerator(index);
}

int Enums::productFromString(const QString& key)
{
    return fromString("EProduct", key);
}

QString Enums::productToString(int value)
{
    return toString("EProduct", value);
}

int Enums::odmFromString(const QString& key)
{
    return fromString("EOdm", key);
}

QString Enums::odmToString(int value)
{
    return toString("EOdm", value);
}

int Enums::vendorFromString(const QString& key)
{
    return fromString("EVendor", key);
}

QString Enums::vendorToString(int value)
{
    return toString("EVendor", value);
}

bool Enums::hasOwnOptics(int product)
{
    switch (product) {
    case EProduct_KY_HTX100:
    case EProduct_Passport:
    case EProduct_KY_HTX150:
    case EProduct_ZEMO_WIRED:
        return true;
    default:
        return false;
    }
}

int Enums::scannerTypeOfProduct(int product)
{
    switch (product) {
    case EProduct_KORA_WIRELESS:
        return EScannerType_bluetooth;
    case EProduct_QRT_WIRELESS:
        return EScannerType_wifi;
    case EProduct_VNB_WIRELESS:
    case EProduct_ZORVATH_Q4:
    case EProduct_KORA_VANTORPROTO:
        return EScannerType_undefined;
    default:
        // Relies on the numeric order of EProduct: a product placed between the two bounds counts
        // as usb unless a case above catches it. Both bounds are inclusive, but the upper one has
        // already returned wifi.
        return product >= EProduct_KY_HTX100 && product <= EProduct_QRT_WIRELESS ? EScannerType_usb
                                                                                 : EScannerType_undefined;
    }
}

} // namespace Utilities
