#include "veneer/Enums.h"

#include <gtest/gtest.h>

#include <QMetaEnum>

#include <string>
#include <vector>

using pb_utilities::Enums;
using pb_utilities::EnumsUi;

namespace {

QMetaEnum enumOf(const QMetaObject& mo, const char* name)
{
    return mo.enumerator(mo.indexOfEnumerator(name));
}

struct Registered {
    const char* name;
    int keyCount;
    const char* firstKey;
    const char* lastKey;
    int lastValue;
};

void expectRegistration(const QMetaObject& mo, const std::vector<Registered>& expected)
{
    ASSERT_EQ(mo.enumeratorCount() - mo.enumeratorOffset(), int(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) {
        const QMetaEnum e = mo.enumerator(mo.enumeratorOffset() + int(i));
        const Registered& r = expected[i];
        EXPECT_STREQ(e.name(), r.name) << "registration order";
        EXPECT_EQ(e.keyCount(), r.keyCount) << r.name;
        EXPECT_STREQ(e.key(0), r.firstKey) << r.name;
        EXPECT_EQ(e.value(0), 0) << r.name;
        EXPECT_STREQ(e.key(e.keyCount() - 1), r.lastKey) << r.name;
        EXPECT_EQ(e.value(e.keyCount() - 1), r.lastValue) << r.name;
    }
}

} // namespace

TEST(Enums, DeviceEnumerationsAreRegisteredInOrderWithTheirValues)
{
    EXPECT_STREQ(Enums::staticMetaObject.className(), "pb_utilities::Enums");
    expectRegistration(Enums::staticMetaObject,
        {
            {"EProduct", 19, "EProduct_KY_HTX100", "EProduct_Undefined", 65535},
            {"EOdm", 7, "EOdm_Rundmark", "EOdm_Undefined", 65535},
            {"EVendor", 25, "EVendor_KY", "EVendor_Undefined", 65535},
            {"EDistortionModel", 12, "EDistortionModel_Unknown", "EDistortionModel_PellomarVessilFixFLR2",
                11},
            {"EParticleCheckerMode", 5, "EParticleCheckerMode_Disabled",
                "EParticleCheckerMode_WarningsAreFatal", 4},
            {"ESourceMode", 3, "ESourceMode_White", "ESourceMode_WhiteIRUV", 2},
            {"ESourceLabel", 4, "ESource_Undefined", "ESource_UltraViolet", 3},
            {"ESensorType", 3, "ESensorType_Undefined", "ESensorType_KY", 2},
            {"EScannerType", 5, "EScannerType_simulated", "EScannerType_undefined", 65535},
            {"EPainterType", 5, "EPainter_Auto", "EPainter_Undefined", 65535},
            {"EFastTrackStrategy", 5, "EFastTrackStrategy_None", "EFastTrackStrategy_Combined", 4},
            {"EQualityTrackStrategy", 3, "EQualityTrackStrategy_None", "EQualityTrackStrategy_BRIEFandLKM",
                2},
            {"EAutoSaveMode", 3, "EAutoSaveMode_SavingDisabled", "EAutoSaveMode_SaveEverything", 2},
        });
}

TEST(Enums, UserInterfaceEnumerationsAreRegisteredInOrderWithTheirValues)
{
    EXPECT_STREQ(EnumsUi::staticMetaObject.className(), "pb_utilities::EnumsUi");
    expectRegistration(EnumsUi::staticMetaObject,
        {
            {"ESoftwareUpdateFrequency", 3, "EAutoUpdate_daily", "EAutoUpdate_monthly", 2},
            {"ESoftwareUpdateType", 3, "EUpdate_silent", "EUpdate_manual", 2},
            {"EScanResolution", 5, "EScanResolution_default", "EScanResolution_low", 4},
            {"EWindowPosition", 3, "EWindowPosition_left", "EWindowPosition_remember_last", 2},
            {"EImageToFileMethod", 2, "EImageToFileMethod_disabled", "EImageToFileMethod_binary", 1},
            {"EProxyType", 3, "EProxyType_NoProxy", "EProxyType_UseSystemSettings", 2},
        });
}

TEST(Enums, NamesAndValuesConvertBothWays)
{
    const Enums enums; // built only to reach its meta-object, as the settings do
    const QMetaEnum product = enumOf(*enums.metaObject(), "EProduct");
    EXPECT_STREQ(product.valueToKey(65535), "EProduct_Undefined");
    EXPECT_STREQ(product.valueToKey(Enums::EProduct_ZORVATH_Q4), "EProduct_ZORVATH_Q4");
    EXPECT_EQ(product.keyToValue("EProduct_Passport"), 3);
    EXPECT_EQ(product.keyToValue("EProduct_Unknown"), -1);
    EXPECT_EQ(product.valueToKey(18), nullptr);

    const QMetaEnum source = enumOf(Enums::staticMetaObject, "ESourceLabel");
    EXPECT_EQ(source.keyToValue("ESource_Visble"), 1);
    EXPECT_EQ(source.keyToValue("ESource_Visible"), -1);

    const QMetaEnum resolution = enumOf(EnumsUi::staticMetaObject, "EScanResolution");
    EXPECT_STREQ(resolution.valueToKey(3), "EScanResolution_medium");
    EXPECT_EQ(resolution.keyToValue("EScanResolution_full"), 1);
}

TEST(Enums, EachEnumerationBelongsToItsOwnObject)
{
    EXPECT_GE(Enums::staticMetaObject.indexOfEnumerator("EScannerType"), 0);
    EXPECT_EQ(EnumsUi::staticMetaObject.indexOfEnumerator("EScannerType"), -1);
    EXPECT_GE(EnumsUi::staticMetaObject.indexOfEnumerator("EProxyType"), 0);
    EXPECT_EQ(Enums::staticMetaObject.indexOfEnumerator("EProxyType"), -1);
}
