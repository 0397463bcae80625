#include "veneer/ConfigUi.h"
#include "SettingsFixture.h"
#include "veneer/ConfigGlobal.h"

#include <QDir>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <set>

using pb_utilities::ConfigGlobal;
using pb_utilities::ConfigUi;

namespace {

// Taken when this file's constants are built, as the key table's own home
// folder defaults are (before the tests point HOME elsewhere).
const QString kHomeAtStart = QDir::homePath();

class ConfigUiTest : public SettingsFixture { };

struct AccessorDefault {
    const char* accessor;
    std::function<QVariant(const ConfigUi&)> read;
    QVariant expected;
};

#define QP_ROW(accessor, expected)                                                                           \
    AccessorDefault                                                                                          \
    {                                                                                                        \
#accessor, [](const ConfigUi& c) { return QVariant::fromValue(c.accessor()); }, QVariant(expected)   \
    }

// Every typed accessor of the user settings with the default a new user sees.
const std::vector<AccessorDefault>& userDefaults()
{
    static const std::vector<AccessorDefault> rows = {
        QP_ROW(language, "en_US"),
        QP_ROW(scanResolution, 3),
        QP_ROW(enableNotifications, true),
        QP_ROW(alwaysOnTop, true),
        QP_ROW(windowStartupPosition, 1),
        QP_ROW(enableMemoryMapping, false),
        QP_ROW(enableSystemLogger, false),
        QP_ROW(showNoOcrAvailableWarning, true),
        QP_ROW(scanManagerFileFormat, 1),
        QP_ROW(enableColorEnhancement, true),
        QP_ROW(enableOpenGLRendering, true),
        QP_ROW(enableWifiInterferenceDetection, true),
        QP_ROW(enableScanHistory, true),
        QP_ROW(filenamePrefix, "SCAN0000"),
        QP_ROW(scansDirectory, "000MOUSE"),
        QP_ROW(jpegQuality, 100),
        QP_ROW(pngQuality, 20),
        QP_ROW(developerVersion, false),
        QP_ROW(softwareUpdateFrequency, 1),
        QP_ROW(softwareUpdateType, 0),
        QP_ROW(enableSelfRepairing, true),
        QP_ROW(updaterUrl, ""),
        QP_ROW(manualsLink, ""),
        QP_ROW(betaUpdates, false),
        QP_ROW(betaAdvancedFeatures, false),
        QP_ROW(betaUtilizationLogging, false),
        QP_ROW(ocrLanguages, QStringList{"English"}),
        QP_ROW(advancedScanPerformanceSettings, false),
        QP_ROW(maximumScanMemory, -1),
        QP_ROW(dragAndDropAndPasteImageSize, 0),
        QP_ROW(useAlternativeKeysForClipboard, false),
        QP_ROW(enableStartWithSpace, false),
        QP_ROW(singleSwipePlugin, ""),
        QP_ROW(singleSwipeEnabled, true),
        QP_ROW(singleSwipeTime, 400),
        QP_ROW(proxyType, 0),
        QP_ROW(proxyProtocol, 3),
        QP_ROW(proxyServerUrl, ""),
        QP_ROW(proxyPortNr, 80),
        QP_ROW(proxyUseAuth, false),
        QP_ROW(proxyUsername, ""),
        QP_ROW(proxyPassword, ""),
        QP_ROW(refreshRate, 35),
        QP_ROW(saveExtension, "png"),
        QP_ROW(recordingPath, kHomeAtStart),
        QP_ROW(windownPosition, QPoint(-1, -1)),
        QP_ROW(settingsCurrentTab, 0),
        QP_ROW(notifyOnCloseControlWindow, true),
        QP_ROW(isFirstRun, true),
        QP_ROW(defaultPastePluginID, ""),
        QP_ROW(defaultSharePluginID, ""),
        QP_ROW(defaultAppsPluginID, ""),
        QP_ROW(fullscreen, true),
        QP_ROW(renderingDelayFactorToDisableAlpha, 3.0f),
        QP_ROW(editModeEnableAcceleration, false),
        QP_ROW(scanModeEnableUserGuidance, true),
        QP_ROW(scanModeEnableDebugItems, false),
        QP_ROW(scanModeEnableLiftOffLayer, true),
        QP_ROW(scanModeEnableLiftOffAnimation, true),
        QP_ROW(scannerType, 1),
        QP_ROW(multipleScansSimulation, false),
        QP_ROW(numberOfSimulatedScans, 100),
        QP_ROW(durationOfSimulatedScan, 1000),
        QP_ROW(multipleScansResultPath, "../multipleScansResults.txt"),
        QP_ROW(disabledPlugins, QStringList{"KYE-ShareWeibo"}),
        QP_ROW(mouseID, "none"),
        QP_ROW(recordingEnabled, false),
    };
    return rows;
}
#undef QP_ROW

} // namespace

TEST_F(ConfigUiTest, EveryAccessorReadsItsDefaultOnAnEmptyStore)
{
    ASSERT_FALSE(kHomeAtStart.isEmpty());
    const ConfigUi settings;
    ASSERT_EQ(userDefaults().size(), 67u); // 69 keys; savePath and selectedFilter have no accessor
    for (const AccessorDefault& row : userDefaults()) {
        const QVariant value = row.read(settings);
        EXPECT_EQ(value, row.expected) << row.accessor;
        EXPECT_EQ(value.userType(), row.expected.userType()) << row.accessor;
    }
    EXPECT_EQ(settings.get(configUi::savePath, true), QVariant(kHomeAtStart));
    EXPECT_EQ(settings.get(configUi::selectedFilter, true), QVariant(QString()));

    const ConfigGlobal machine;
    EXPECT_EQ(machine.skinName(), QStringLiteral("def"));
    EXPECT_EQ(machine.activeOcr(), QString());
    EXPECT_EQ(machine.activeOcrVersion(), QString());
    EXPECT_FALSE(machine.loadDefaultSkin());
    // Reading wrote nothing.
    EXPECT_FALSE(QFile::exists(userStoreFile()));
}

TEST_F(ConfigUiTest, KeysAndMapsFollowTheTable)
{
    EXPECT_EQ(configUi::enableNotificatons.first, QStringLiteral("enableNotificatons"));
    EXPECT_EQ(configUi::numberOfSimulatedScans.first, QStringLiteral("multipleScansNumber"));
    EXPECT_EQ(configUi::durationOfSimulatedScan.first, QStringLiteral("multipleScanDuration"));
    EXPECT_EQ(configUi::windowPosition.second.defaultValue(), QVariant(QPoint(-1, -1)));

    const ConfigUi settings;
    EXPECT_EQ(settings.group(), QStringLiteral("Ui"));
    const pb_utilities::PropertyMap keys = settings.propertyMap();
    EXPECT_EQ(keys.size(), 62u);
    for (const char* outside : {"showNoOcrAvailableWarning", "enableScanHistory", "pngQuality",
             "defaultPastePluginID", "defaultSharePluginID", "defaultAppsPluginID"})
        EXPECT_EQ(keys.count(QString::fromLatin1(outside)), 0u) << outside;
    for (const auto& entry : keys)
        EXPECT_FALSE(entry.second.minimum().isValid() || entry.second.maximum().isValid())
            << qPrintable(entry.first);

    const std::map<QString, QString> enumerations = {
        {"scanResolution", "EScanResolution"},
        {"scanManagerFileFormat", "EImageToFileMethod"},
        {"windowStartupPosition", "EWindowPosition"},
        {"softwareUpdateFrequency", "ESoftwareUpdateFrequency"},
        {"softwareUpdateType", "ESoftwareUpdateType"},
        {"proxyType", "EProxyType"},
        {"scannerType", "EScannerType"},
    };
    const pb_utilities::EnumMap enums = settings.enumMap();
    ASSERT_EQ(enums.size(), enumerations.size());
    for (const auto& [key, name] : enumerations) {
        ASSERT_EQ(enums.count(key), 1u) << qPrintable(key);
        EXPECT_EQ(QString::fromLatin1(enums.at(key).name()), name);
    }
    EXPECT_EQ(
        QString::fromLatin1(enums.at("scannerType").valueToKey(3)), QStringLiteral("EScannerType_bluetooth"));

    EXPECT_EQ(ConfigGlobal().propertyMap().size(), 5u);
    EXPECT_TRUE(ConfigGlobal().enumMap().empty());
}

TEST_F(ConfigUiTest, AccessorsConvertWhatIsStored)
{
    ConfigUi settings;
    settings.set(configUi::ocrLanguages, QStringLiteral("English,German"));
    EXPECT_EQ(settings.ocrLanguages(), (QStringList{"English", "German"}));
    settings.set(configUi::ocrLanguages, QString());
    EXPECT_EQ(settings.ocrLanguages(), QStringList{QString()});

    settings.set(configUi::disabledPlugins, QStringLiteral("KYE-ShareWeibo ext.mail"));
    EXPECT_EQ(settings.disabledPlugins(), (QStringList{"KYE-ShareWeibo", "ext.mail"}));

    settings.set(configUi::enableNotificatons, false);
    EXPECT_FALSE(settings.enableNotifications());
    EXPECT_EQ(
        rawStore(QSettings::UserScope)->value(QStringLiteral("Ui/enableNotificatons")), QVariant(false));
    rawStore(QSettings::UserScope)->setValue(QStringLiteral("Ui/enableNotifications"), true);
    EXPECT_FALSE(ConfigUi().enableNotifications());

    // Lenient enumeration keys give 0 for what is no number; strict ones throw.
    settings.set(configUi::scanResolution, QStringLiteral("abc"));
    EXPECT_EQ(settings.scanResolution(), 0);
    settings.set(configUi::jpegQuality, QStringLiteral("abc"));
    EXPECT_EQ(attributeError([&] { settings.jpegQuality(); }), "Cannot convert the setting to an int.");
    settings.set(configUi::alwaysOnTop, QStringLiteral("yes"));
    EXPECT_EQ(attributeError([&] { settings.alwaysOnTop(); }), "Cannot convert the setting to a boolean.");
    settings.set(configUi::renderingDelayFactorToDisableAlpha, 1.5);
    EXPECT_FLOAT_EQ(settings.renderingDelayFactorToDisableAlpha(), 1.5f);
    settings.set(configUi::windowPosition, QPoint(12, -4));
    EXPECT_EQ(settings.windownPosition(), QPoint(12, -4));
}

TEST_F(ConfigUiTest, TheProxyPasswordLivesInTheKeyringOnly)
{
    const QString service = QStringLiteral("Velmor/Quillpad.Settings");
    const QString item = QStringLiteral("Ui/proxyPassword");
    ConfigUi settings;
    settings.set(configUi::proxyUsername, QStringLiteral("alice"));
    settings.set(configUi::proxyPassword, QStringLiteral("s3cret-pw"));

    EXPECT_EQ(settings.proxyPassword(), QStringLiteral("s3cret-pw"));
    EXPECT_EQ(ConfigUi().get(configUi::proxyPassword, true), QVariant(QStringLiteral("s3cret-pw")));
    EXPECT_TRUE(m_keychain.contains(service, item));
    EXPECT_FALSE(rawStore(QSettings::UserScope)->contains(item));
    EXPECT_FALSE(contents(userStoreFile()).contains(QByteArray("s3cret-pw").toBase64()));

    // Exports name the key but never carry its value.
    QString xml;
    QXmlStreamWriter writer(&xml);
    settings.writeToXmlFile(writer);
    EXPECT_TRUE(xml.contains(QStringLiteral("<proxyPassword default=\"\" user=\"\" type=\"QString\"")));
    EXPECT_FALSE(xml.contains(QStringLiteral("s3cret-pw")));

    settings.resetProperty(configUi::proxyPassword);
    EXPECT_EQ(settings.proxyPassword(), QString());
    EXPECT_FALSE(m_keychain.contains(service, item));

    settings.set(configUi::proxyPassword, QStringLiteral("again"));
    settings.resetToFactoryDefaults();
    EXPECT_EQ(m_keychain.count(), 0);
    EXPECT_EQ(settings.proxyUsername(), QString());
}

TEST_F(ConfigUiTest, AClearTextPasswordOfAnEarlierVersionMovesIntoTheKeyring)
{
    rawStore(QSettings::UserScope)
        ->setValue(QStringLiteral("Ui/proxyPassword"), QStringLiteral("left-behind"));
    EXPECT_EQ(ConfigUi().proxyPassword(), QStringLiteral("left-behind"));
    EXPECT_FALSE(rawStore(QSettings::UserScope)->contains(QStringLiteral("Ui/proxyPassword")));
    EXPECT_TRUE(
        m_keychain.contains(QStringLiteral("Velmor/Quillpad.Settings"), QStringLiteral("Ui/proxyPassword")));
    EXPECT_EQ(ConfigUi().proxyPassword(), QStringLiteral("left-behind"));

    // Without a keyring the copy stays where it is rather than being lost.
    m_keychain.clear();
    rawStore(QSettings::UserScope)->setValue(QStringLiteral("Ui/proxyPassword"), QStringLiteral("kept"));
    m_keychain.setFailure(QStringLiteral("no keyring"));
    EXPECT_EQ(ConfigUi().proxyPassword(), QStringLiteral("kept"));
    EXPECT_TRUE(rawStore(QSettings::UserScope)->contains(QStringLiteral("Ui/proxyPassword")));
}

TEST_F(ConfigUiTest, AKeyringThatRefusesThePasswordIsReported)
{
    ConfigUi settings;
    settings.set(configUi::proxyPassword, QStringLiteral("old"));
    m_keychain.setFailure(QStringLiteral("The keyring is locked."));
    EXPECT_EQ(attributeError([&] { settings.set(configUi::proxyPassword, QStringLiteral("new")); }),
        "The secret 'Ui/proxyPassword' cannot be stored in the keyring: The keyring is locked.");
    EXPECT_FALSE(rawStore(QSettings::UserScope)->contains(QStringLiteral("Ui/proxyPassword")));
    // Unreadable reads as no password, without throwing.
    EXPECT_EQ(settings.proxyPassword(), QString());
    m_keychain.setFailure(QString());
    EXPECT_EQ(settings.proxyPassword(), QStringLiteral("old"));
}

TEST_F(ConfigUiTest, APasswordInAnOlderExportIsImportedIntoTheKeyring)
{
    ConfigUi settings;
    QXmlStreamReader reader(QStringLiteral(R"(<Ui><proxyPassword user="from-file" type="QString"/></Ui>)"));
    reader.readNextStartElement();
    ASSERT_TRUE(settings.readFromXml(reader)) << qPrintable(settings.lastError());
    EXPECT_EQ(settings.proxyPassword(), QStringLiteral("from-file"));
    EXPECT_FALSE(rawStore(QSettings::UserScope)->contains(QStringLiteral("Ui/proxyPassword")));

    // A keyring that refuses it fails the import before the store changes.
    settings.set(configUi::jpegQuality, 55);
    m_keychain.setFailure(QStringLiteral("locked"));
    QXmlStreamReader again(QStringLiteral(R"(<Ui><proxyPassword user="other" type="QString"/></Ui>)"));
    again.readNextStartElement();
    EXPECT_FALSE(settings.readFromXml(again));
    EXPECT_TRUE(settings.lastError().contains(QStringLiteral("keyring"))) << qPrintable(settings.lastError());
    EXPECT_EQ(settings.jpegQuality(), 55);
}
