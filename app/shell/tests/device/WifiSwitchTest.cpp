#include "device/Recorders.h"

#include "presence/NetworkManagerRadio.h"
#include "presence/ScriptedPresence.h"
#include "presence/testing/PresenceMocks.h"
#include "shell/device/Events.h"
#include "shell/device/Machine.h"
#include "shell/device/WifiSwitch.h"
#include "testsupport/PrivateBus.h"
#include "testsupport/TempDir.h"
#include "veneer/ConfigKeys.h"
#include "veneer/ConfigUi.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <atomic>

using platform::presence::ScriptedWifiRadio;

namespace {

class WifiSwitchTest : public ::testing::Test {
protected:
    WifiSwitch::Parts parts(bool avoid = true)
    {
        return {radio, record, [avoid] { return avoid; }};
    }
    bool recordExists() const { return QFile::exists(record); }
    void writeRecord(const QByteArray& content) const
    {
        QFile file(record);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    testsupport::TempDir folder{"qp-wifi"};
    const QString record = QString::fromStdString((folder / "state" / "wifi-power-before-scan").string());
    std::shared_ptr<ScriptedWifiRadio> radio = std::make_shared<ScriptedWifiRadio>(true);
};

struct Scan {
    const char* name;
    bool onBefore;
    bool avoid;
    bool onDuring;
    int changes;
};

class WifiDuringScan : public WifiSwitchTest, public ::testing::WithParamInterface<Scan> { };

TEST_P(WifiDuringScan, isOffOnlyWhenItWasOnAndTheUserAvoidsInterference)
{
    const Scan& scan = GetParam();
    radio->setOn(scan.onBefore);
    WifiSwitch wifi(parts(scan.avoid));
    wifi.switchOffForScanning();
    EXPECT_EQ(radio->isOn(), scan.onDuring);
    EXPECT_EQ(wifi.wasOn(), scan.onBefore);
    wifi.restorePower();
    EXPECT_EQ(radio->isOn(), scan.onBefore);
    EXPECT_EQ(radio->changeRequests(), scan.changes);
    EXPECT_FALSE(recordExists());
}

const Scan kScans[] = {
    {"onAndAvoiding", true, true, false, 2},
    {"onNotAvoiding", true, false, true, 0},
    {"offAndAvoiding", false, true, false, 0},
    {"offNotAvoiding", false, false, false, 0},
};

INSTANTIATE_TEST_SUITE_P(Scans, WifiDuringScan, ::testing::ValuesIn(kScans),
    [](const ::testing::TestParamInfo<Scan>& info) { return std::string(info.param.name); });

TEST_F(WifiSwitchTest, theRecordIsOnDiskWhileWifiIsOffAndPrivate)
{
    WifiSwitch wifi(parts());
    wifi.switchOffForScanning();
    ASSERT_TRUE(recordExists());
    EXPECT_EQ(QFileInfo(record).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);
    EXPECT_EQ(QFileInfo(QFileInfo(record).absolutePath()).permissions()
            & (QFileDevice::ExeGroup | QFileDevice::ExeOther),
        0);
    wifi.restorePower();
    EXPECT_FALSE(recordExists());
}

TEST_F(WifiSwitchTest, wifiTheUserSwitchedOnDuringTheScanIsLeftAlone)
{
    WifiSwitch wifi(parts());
    wifi.switchOffForScanning();
    radio->setOn(true);
    wifi.restorePower();
    EXPECT_TRUE(radio->isOn());
    EXPECT_EQ(radio->changeRequests(), 1);
    EXPECT_FALSE(recordExists());
}

TEST_F(WifiSwitchTest, theEndOfTheProgramDuringAScanSwitchesWifiOnAgain)
{
    {
        WifiSwitch wifi(parts());
        wifi.switchOffForScanning();
        EXPECT_FALSE(radio->isOn());
    }
    EXPECT_TRUE(radio->isOn());
    EXPECT_FALSE(recordExists());
}

TEST_F(WifiSwitchTest, aRecordLeftByAKilledProgramSwitchesWifiOnAtTheNextStart)
{
    {
        WifiSwitch wifi(parts());
        wifi.switchOffForScanning();
        ASSERT_TRUE(QFile::copy(record, record + ".kept"));
    }
    // As if the program had been killed during the scan.
    radio->setOn(false);
    ASSERT_TRUE(QFile::rename(record + ".kept", record));

    WifiSwitch next(parts());
    EXPECT_TRUE(radio->isOn());
    EXPECT_FALSE(recordExists());
}

TEST_F(WifiSwitchTest, aRecordThisProgramDidNotWriteIsDroppedWithoutTouchingWifi)
{
    QDir().mkpath(QFileInfo(record).absolutePath());
    radio->setOn(false);
    RecordedWarnings warnings("Ui.Quillpad.Device");
    for (const QByteArray& content :
        {QByteArray(), QByteArray("WirelessEnabled=false\n"), QByteArray(4096, 'x')}) {
        writeRecord(content);
        WifiSwitch wifi(parts());
        EXPECT_FALSE(radio->isOn());
        EXPECT_FALSE(recordExists());
    }
    EXPECT_EQ(radio->changeRequests(), 0);
    EXPECT_EQ(warnings.take().size(), 3u);
}

TEST_F(WifiSwitchTest, aRefusedSwitchOffIsLoggedShownOnceAndTheScanGoesOn)
{
    radio->refuseChanges("org.freedesktop.NetworkManager.PermissionDenied: Not authorized");
    RecordedWarnings warnings("Ui.Quillpad.Device");
    Recorded<QString> notices;
    WifiSwitch wifi(parts());
    wifi.setRefusalNotice([&](const QString& message) { notices.push(message); });
    for (int scan = 0; scan < 2; ++scan) {
        wifi.switchOffForScanning();
        EXPECT_TRUE(radio->isOn());
        EXPECT_FALSE(recordExists()) << "nothing to undo";
        wifi.restorePower();
    }
    EXPECT_EQ(radio->changeRequests(), 2) << "restoring asks nothing";
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_TRUE(notices.values().front().contains(QStringLiteral("Not authorized")));
    EXPECT_EQ(warnings.take().size(), 2u);
}

TEST_F(WifiSwitchTest, aRefusedRestoreKeepsTheRecordForTheNextStart)
{
    Recorded<QString> notices;
    {
        WifiSwitch wifi(parts());
        wifi.setRefusalNotice([&](const QString& message) { notices.push(message); });
        wifi.switchOffForScanning();
        radio->refuseChanges("org.freedesktop.NetworkManager.PermissionDenied: Not authorized");
        wifi.restorePower();
        EXPECT_FALSE(radio->isOn());
        EXPECT_TRUE(recordExists());
    }
    EXPECT_EQ(notices.size(), 1u) << "the retry at the end is only logged";
    radio->refuseChanges("");
    WifiSwitch next(parts());
    EXPECT_TRUE(radio->isOn());
    EXPECT_FALSE(recordExists());
}

TEST_F(WifiSwitchTest, anUnreadableWifiStateIsLeftAsItIs)
{
    radio->failReads("org.freedesktop.DBus.Error.ServiceUnknown");
    WifiSwitch wifi(parts());
    EXPECT_FALSE(wifi.isPowerOn());
    wifi.switchOffForScanning();
    wifi.restorePower();
    EXPECT_EQ(radio->changeRequests(), 0);
}

TEST_F(WifiSwitchTest, followsTheUsersSettingWhenNoneIsGiven)
{
    pb_utilities::ConfigUi settings;
    for (const bool avoid : {false, true}) {
        settings.set(configUi::enableWifiInterferenceDetection, avoid);
        WifiSwitch wifi(WifiSwitch::Parts{radio, record, {}});
        wifi.switchOffForScanning();
        EXPECT_EQ(radio->isOn(), !avoid);
        wifi.restorePower();
    }
    settings.resetProperty(configUi::enableWifiInterferenceDetection);
}

// NetworkManager as python3-dbusmock plays it, switched by the machine.
class WifiOnNetworkManager : public WifiSwitchTest {
protected:
    void SetUp() override
    {
        if (const QString missing = testsupport::PrivateBus::missingTools(); !missing.isEmpty())
            GTEST_SKIP() << missing.toStdString();
        ASSERT_TRUE(m_bus.start()) << m_bus.errorString().toStdString();
        ASSERT_TRUE(m_networkManager.start()) << m_bus.errorString().toStdString();
    }

    pb_statemachine::SharedData::Parts sharedParts()
    {
        return {std::make_shared<platform::presence::ScriptedPresenceSource>(), [](unsigned) {},
            {std::make_shared<platform::presence::NetworkManagerRadio>(m_bus.connection()), record,
                [] { return true; }}};
    }

    bool wirelessEnabled() { return m_networkManager.wirelessEnabled(); }

    void setWirelessEnabled(bool on)
    {
        std::string error;
        ASSERT_TRUE(platform::presence::NetworkManagerRadio(m_bus.connection()).setEnabled(on, error))
            << error;
    }

    static void toScanning(pb_statemachine::Machine& machine)
    {
        machine.handleMonitorReport(EDeviceState_NetworkOn);
        machine.handleMonitorReport(EDeviceState_PairingDone);
        machine.handleMonitorReport(EDeviceState_DeviceFound);
        machine.postEvent(pb_statemachine::EvConnectSucess());
        machine.postEvent(pb_statemachine::EvScanningStarted());
    }

    testsupport::PrivateBus m_bus;
    platform::presence::mocks::NetworkManagerMock m_networkManager{m_bus};
};

TEST_F(WifiOnNetworkManager, isOffDuringTheScanAndOnAfterIt)
{
    pb_statemachine::SharedData shared(sharedParts());
    pb_statemachine::Machine machine(&shared);
    shared.device.setCallback(Device::Callback()); // the test plays the monitor
    ASSERT_TRUE(wirelessEnabled());
    toScanning(machine);
    EXPECT_FALSE(wirelessEnabled());
    machine.postEvent(pb_statemachine::EvScanningStopped());
    EXPECT_TRUE(wirelessEnabled());
    EXPECT_FALSE(recordExists());
}

TEST_F(WifiOnNetworkManager, isOnAgainAtTheNextStartAfterTheProgramWasKilledDuringAScan)
{
    {
        pb_statemachine::SharedData shared(sharedParts());
        pb_statemachine::Machine machine(&shared);
        shared.device.setCallback(Device::Callback()); // the test plays the monitor
        toScanning(machine);
        ASSERT_FALSE(wirelessEnabled());
        ASSERT_TRUE(QFile::copy(record, record + ".kept"));
    }
    // The kill: Wi-Fi stayed off and the record stayed behind.
    setWirelessEnabled(false);
    ASSERT_TRUE(QFile::rename(record + ".kept", record));

    pb_statemachine::SharedData next(sharedParts());
    EXPECT_TRUE(wirelessEnabled());
    EXPECT_FALSE(recordExists());
}

} // namespace
