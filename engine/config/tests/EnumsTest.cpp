/*
 * Pins the enumerations in Enums and their conversions to fixed names, counts and numbers, so
 * renaming, reordering or renumbering an entry shows up as a failure. The first test goes through
 * Qt's meta-object, the others call the static conversion functions directly.
 */
#include "config/Enums.h"

#include <QMetaEnum>
#include <gtest/gtest.h>

using Utilities::Enums;

TEST(EnumsTest, DeclaresTwelveEnumerationsInOrderWithTheirKeys)
{
    const std::pair<const char*, int> enumerations[] = {
        {"EProduct", 19},
        {"EOdm", 8},
        {"EVendor", 29},
        {"EDistortionModel", 12},
        {"EParticleCheckerMode", 5},
        {"ESourceLabel", 4},
        {"ESensorType", 3},
        {"EScannerType", 5},
        {"EPainterType", 5},
        {"EFastTrackStrategy", 6},
        {"EQualityTrackStrategy", 4},
        {"EAutoSaveMode", 3},
    };
    const QMetaObject& meta = Enums::staticMetaObject;
    // enumeratorCount() includes inherited enumerations, so the offset is subtracted to count
    // those declared in Enums itself. A wrong count stops the test before the loop indexes by
    // position.
    ASSERT_EQ(meta.enumeratorCount() - meta.enumeratorOffset(), 12);
    for (int i = 0; i < 12; ++i) {
        const QMetaEnum e = meta.enumerator(meta.enumeratorOffset() + i);
        EXPECT_STREQ(e.name(), enumerations[i].first);
        EXPECT_EQ(e.keyCount(), enumerations[i].second) << e.name();
    }
    EXPECT_FALSE(Enums::metaEnum("EMirrorConfiguration").isValid());
}

TEST(EnumsTest, TextAndValueConversions)
{
    // Pairs each text with the function that parses it, so product, vendor and odm lookups share
    // one loop.
    struct Case {
        int (*fromString)(const QString&);
        const char* text;
        int value;
    };
    // Names must match exactly: different case, a leading space, a scope prefix, an empty text or
    // another enumeration's key all give 65535. EProduct_Undefined gives the same number, so the
    // result alone cannot tell an unknown name from an undefined product.
    const Case fromText[] = {
        {&Enums::productFromString, "EProduct_KORA_WIRELESS", 7},
        {&Enums::productFromString, "EProduct_QRT_WIRELESS", 17},
        {&Enums::productFromString, "EProduct_Undefined", 65535},
        {&Enums::productFromString, "", 65535},
        {&Enums::productFromString, "eproduct_kora_wireless", 65535},
        {&Enums::productFromString, " EProduct_KORA_WIRELESS", 65535},
        {&Enums::productFromString, "Utilities::Enums::EProduct_KORA_WIRELESS", 65535},
        {&Enums::productFromString, "EVendor_KY", 65535},
        {&Enums::vendorFromString, "EVendor_OndrelWireless", 28},
        {&Enums::vendorFromString, "EVendor_Wyncote", 25},
        {&Enums::odmFromString, "EOdm_ZORVATH", 6},
        {&Enums::odmFromString, "EOdm_Undefined", 65535},
    };
    for (const Case& c : fromText)
        EXPECT_EQ(c.fromString(QString::fromLatin1(c.text)), c.value) << c.text;

    EXPECT_EQ(Enums::productToString(16), QStringLiteral("EProduct_KORA_VANTORPROTO"));
    EXPECT_EQ(Enums::productToString(65535), QStringLiteral("EProduct_Undefined"));
    // A number without a key, such as 18 here or 24 for vendors, becomes an empty string.
    EXPECT_EQ(Enums::productToString(18), QString());
    EXPECT_EQ(Enums::vendorToString(24), QString());
    EXPECT_EQ(Enums::vendorToString(9), QStringLiteral("EVendor_Velmor"));
    EXPECT_EQ(Enums::odmToString(1), QStringLiteral("EOdm_QRT"));
    EXPECT_EQ(Enums::defaultFastTrackStrategy(), 3);
    EXPECT_EQ(Enums::defaultQualityTrackStrategy(), 2);
}

TEST(EnumsTest, ProductToScannerTypeTable)
{
    // 1 usb, 2 wifi, 3 bluetooth, 65535 undefined.
    const int expected[18] = {1, 1, 1, 1, 1, 1, 1, 3, 1, 1, 65535, 1, 1, 1, 1, 65535, 65535, 2};
    for (int product = 0; product < 18; ++product)
        EXPECT_EQ(Enums::scannerTypeOfProduct(product), expected[product]) << product;
    // Covers both edges of the table, -1 and 18, and values far beyond it.
    for (int product : {-1, 18, 100, 65534, 65535})
        EXPECT_EQ(Enums::scannerTypeOfProduct(product), 65535) << product;
}
