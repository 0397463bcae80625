#include "EnvironmentVariables.h"
#include "SettingsFixture.h"
#include "veneer/ConfigGlobal.h"
#include "veneer/ConfigUi.h"
#include "veneer/extension/ConfigGlobal.h"
#include "veneer/extension/ConfigVevoVu.h"
#include "veneer/extension/Enums.h"

#include <QDir>
#include <QFileInfo>
#include <QXmlStreamReader>

using Utilities::ConfigVevoVu;

namespace {

const QString kExtensionStore = QStringLiteral("PebbleCord.Settings");

class ExtensionSettingsTest : public SettingsFixture {
protected:
    void writeBrand(const QString& skin, const std::map<QString, QVariant>& values)
    {
        const QString folder = machineFolder() + QStringLiteral("/Pebble Cord/") + skin;
        ASSERT_TRUE(QDir().mkpath(folder));
        auto brand = platform::settings::openFile(folder + QStringLiteral("/Settings.tconf"));
        for (const auto& [key, value] : values)
            brand->setValue(key, value);
        ASSERT_TRUE(platform::settings::commit(*brand));
    }
};

} // namespace

TEST_F(ExtensionSettingsTest, ExtensionSettingsAndProgramSettingsNeverSeeEachOther)
{
    pb_utilities::ConfigUi program;
    ConfigVevoVu extension{QString()};
    program.set(configUi::jpegQuality, 55);
    extension.set(configVevoVu::jpegQuality, 70, false);
    program.set(configUi::proxyPassword, QStringLiteral("program-pw"));
    extension.set(configVevoVu::proxyPassword, QStringLiteral("extension-pw"), false);

    EXPECT_EQ(pb_utilities::ConfigUi().jpegQuality(), 55);
    EXPECT_EQ(ConfigVevoVu(QString()).jpegQuality(), 70);
    EXPECT_EQ(pb_utilities::ConfigUi().proxyPassword(), QStringLiteral("program-pw"));
    EXPECT_EQ(ConfigVevoVu(QString()).proxyPassword(), QStringLiteral("extension-pw"));
    EXPECT_TRUE(m_keychain.contains(
        QStringLiteral("Velmor/PebbleCord.Settings"), QStringLiteral("VevoVu/proxyPassword")));
    EXPECT_EQ(extension.getFileName(), userStoreFile(kExtensionStore));
    EXPECT_NE(extension.getFileName(), program.getFileName());

    pb_utilities::ConfigGlobal().set(configGlobal::skinName, QStringLiteral("blue"));
    EXPECT_EQ(Utilities::ConfigGlobal().skinName(), QStringLiteral("def"));
    Utilities::ConfigGlobal().set(configGlobal::activeOcr, QStringLiteral("ocr.ext"), false);
    EXPECT_EQ(pb_utilities::ConfigGlobal().activeOcr(), QString());
    EXPECT_TRUE(Utilities::ConfigGlobal().getFileName().startsWith(machineFolder()));

    extension.resetToFactoryDefaults();
    EXPECT_EQ(pb_utilities::ConfigUi().jpegQuality(), 55);
}

TEST_F(ExtensionSettingsTest, ANamedProfileReadsTheBaseStoreFirstThenItsOwn)
{
    ConfigVevoVu base(QStringLiteral("Default"));
    ConfigVevoVu demo(QStringLiteral("demo"));
    EXPECT_EQ(demo.profileName(), QStringLiteral("demo"));

    demo.set(configVevoVu::refreshRate, 50, true);
    EXPECT_EQ(demo.refreshRate(), 50);
    EXPECT_EQ(base.refreshRate(), 35);
    EXPECT_TRUE(QFileInfo::exists(userStoreFile(QStringLiteral("Pebble Cord.Profiles.demo"))));

    // A value in the base store hides the profile's.
    base.set(configVevoVu::refreshRate, 20, true); // the default profile's "own" store is the base store
    EXPECT_EQ(demo.refreshRate(), 20);
    demo.resetProperty(configVevoVu::refreshRate); // base store only
    EXPECT_EQ(demo.refreshRate(), 50);
    demo.resetToFactoryDefaults();
    EXPECT_EQ(demo.refreshRate(), 50);
    EXPECT_FALSE(demo.get(configVevoVu::jpegQuality, false).isValid());

    // Importing into the profile clears the group in the base store.
    base.set(configVevoVu::mouseID, QStringLiteral("base-mouse"), false);
    QXmlStreamReader reader(QStringLiteral(R"(<VevoVu><jpegQuality user="60" type="int"/></VevoVu>)"));
    reader.readNextStartElement();
    ASSERT_TRUE(demo.readFromXml(reader, true)) << qPrintable(demo.lastError());
    EXPECT_EQ(demo.jpegQuality(), 60);
    EXPECT_EQ(base.jpegQuality(), 100);
    EXPECT_EQ(ConfigVevoVu(QString()).mouseID(), QStringLiteral("none"));
}

TEST_F(ExtensionSettingsTest, AProfileNameMustNotLeadOutOfTheSettingsFolder)
{
    for (const char* name : {"../evil", "a/b", ".hidden", "two words"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(attributeError([&] { ConfigVevoVu settings(QString::fromLatin1(name)); }),
            std::string("'") + name + "' cannot name a settings profile.");
    }
}

TEST_F(ExtensionSettingsTest, TheOlderKeyTableHasItsOwnKeysAndDefaults)
{
    const ConfigVevoVu settings{QString()};
    EXPECT_EQ(settings.group(), QStringLiteral("VevoVu"));
    EXPECT_EQ(settings.singleSwipePlugin(), QStringLiteral("none"));
    EXPECT_EQ(settings.automaticOpenPlugin(), QStringLiteral("none"));
    EXPECT_FALSE(settings.singleSwipeEnabled());
    EXPECT_FALSE(settings.automaticOpenEnabled());
    EXPECT_EQ(settings.selectedAutomaticOpenPlugin(), QString());
    EXPECT_EQ(settings.selectedSingleSwipePlugin(), QString());
    EXPECT_EQ(settings.wifiScannerName(), QString());
    EXPECT_TRUE(settings.scanModeEnableGlow());
    EXPECT_TRUE(settings.uiVisible());
    EXPECT_EQ(settings.wirelessAutoDisconnectTimeout(), 1);
    EXPECT_EQ(settings.language(), QStringLiteral("en_US"));
    EXPECT_EQ(settings.windownPosition(), QPoint(-1, -1));
    EXPECT_EQ(settings.disabledPlugins(), QStringList{"KYE-ShareWeibo"});

    const pb_utilities::PropertyMap keys = settings.propertyMap();
    EXPECT_EQ(keys.size(), 67u);
    for (const char* absent :
        {"enableWifiInterferenceDetection", "singleSwipeEnabled", "pngQuality", "enableScanHistory"})
        EXPECT_EQ(keys.count(QString::fromLatin1(absent)), 0u) << absent;
    EXPECT_EQ(keys.at(QStringLiteral("singleSwipePlugin")).defaultValue(), QVariant(QStringLiteral("none")));

    ConfigVevoVu chosen{QString()};
    chosen.set(configVevoVu::singleSwipePlugin, QString(), false);
    EXPECT_TRUE(chosen.singleSwipeEnabled());
    chosen.set(configVevoVu::automaticOpenPlugin, QStringLiteral("ext.mail"), false);
    EXPECT_TRUE(chosen.automaticOpenEnabled());
}

TEST_F(ExtensionSettingsTest, EnumerationsAreTheExtensionsOwn)
{
    const pb_utilities::EnumMap enums = ConfigVevoVu(QString()).enumMap();
    ASSERT_EQ(enums.size(), 7u);
    const QMetaEnum scanner = enums.at(QStringLiteral("scannerType"));
    EXPECT_STREQ(scanner.valueToKey(4095), "EScannerType_any");
    EXPECT_EQ(scanner.keyToValue("EScannerType_bluetooth"), -1);
    EXPECT_STREQ(enums.at(QStringLiteral("proxyType")).name(), "EProxyType");

    const QMetaObject& mo = Utilities::Enums::staticMetaObject;
    const QMetaEnum vendor = mo.enumerator(mo.indexOfEnumerator("EVendor"));
    EXPECT_EQ(vendor.keyCount(), 29);
    EXPECT_EQ(vendor.keyToValue("EVendor_CENDRA"), -1);
    EXPECT_EQ(vendor.keyToValue("EVendor_OndrelWireless"), 28);
    EXPECT_EQ(mo.enumeratorCount() - mo.enumeratorOffset(), 13);
}

TEST_F(ExtensionSettingsTest, BrandDefaultsComeFromTheExtensionsOwnBrandFile)
{
    EnvironmentVariables environment;
    environment.setLocale(std::nullopt, "pt_BR.UTF-8");
    Utilities::ConfigGlobal machine;
    EXPECT_EQ(machine.getActiveBrandScanResolution(), 0);

    writeBrand(QStringLiteral("def"),
        {{QStringLiteral("VevoVu/jpegQuality"), 75},
            {QStringLiteral("VevoVu/scanResolution"), QStringLiteral("2")}});
    EXPECT_EQ(machine.getActiveBrandScanResolution(), 2);

    machine.restoreUserSettingsToDefault();
    const ConfigVevoVu settings{QString()};
    EXPECT_EQ(settings.jpegQuality(), 75);
    EXPECT_EQ(settings.ocrLanguages(), (QStringList{"PortugueseBrazilian", "English"}));
    EXPECT_EQ(pb_utilities::ConfigUi().jpegQuality(), 100);
    EXPECT_FALSE(rawStore(QSettings::UserScope)->contains(QStringLiteral("Ui/ocrLanguages")));
}
