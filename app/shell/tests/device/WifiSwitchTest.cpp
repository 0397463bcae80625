/*
 * Exercises WifiSwitch, which turns Wi-Fi off for a scan and back on afterwards, and keeps a
 * record file on disk in between so that a later start can undo a switch-off that a killed program
 * left behind. The first fixture runs it on a scripted radio that counts change requests and can
 * refuse them; the second puts a mock NetworkManager behind it and lets the state machine do the
 * switching. The usual order is switchOffForScanning(), then restorePower(); destroying the switch
 * also restores, and constructing one acts on a record it finds.
 */
#include "device/Recorders.h"

#include "presence/NetworkManagerRadio.h"
#include "presence/ScriptedPresence.h"
#include "presence/testing/PresenceMocks.h"
#include "shell/device/Events.h"
#include "shell/device/Machine.h"
#include "shell/device/WifiSwitch.h"
#include "testsupport/Eventually.h"
#include "testsupport/PrivateBus.h"
#include "testsupport/RecordingAppender.h"
#include "testsupport/TempDir.h"
#include "veneer/ConfigKeys.h"
#include "veneer/ConfigUi.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <atomic>

using platform::presence::ScriptedWifiRadio;

namespace {

// Starts with the radio on and no record. The record lies in a subfolder the fixture does not
// create, so the switch has to make it. Its path is built from folder, which must therefore be
// declared first.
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

// onDuring is the radio's expected state between switch-off and restore; changes is the expected
// number of change requests over the whole scan.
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
    // Setting the radio directly is not counted as a change request, which is why the rows that
    // start off can expect 0.
    radio->setOn(scan.onBefore);
    WifiSwitch wifi(parts(scan.avoid));
    wifi.switchOffForScanning();
    EXPECT_EQ(radio->isOn(), scan.onDuring);
    // wasOn() tells the state before the scan even when nothing was switched: in the onNotAvoiding
    // row it is true without a change request.
    EXPECT_EQ(wifi.wasOn(), scan.onBefore);
    wifi.restorePower();
    EXPECT_EQ(radio->isOn(), scan.onBefore);
    EXPECT_EQ(radio->changeRequests(), scan.changes);
    EXPECT_FALSE(recordExists());
}

// Just the first row leads to switching: one request for off and one for on make 2. In the others
// Wi-Fi was off already or the user does not avoid interference.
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
    // Group and others may not read the file, nor enter its folder; both are looked at before the
    // restore, which deletes the record.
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
    // The one request is the switch-off: the restore finds the radio on, asks for nothing and
    // still removes the record.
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
        // The destructor at the end of this block switches Wi-Fi on and removes the record, so a
        // copy is taken while the scan still runs.
        ASSERT_TRUE(QFile::copy(record, record + ".kept"));
    }
    // As if the program had been killed during the scan.
    radio->setOn(false);
    // QFile::rename does not overwrite, so this also needs the first switch to have removed its
    // own record.
    ASSERT_TRUE(QFile::rename(record + ".kept", record));

    WifiSwitch next(parts());
    EXPECT_TRUE(radio->isOn());
    EXPECT_FALSE(recordExists());
}

TEST_F(WifiSwitchTest, aRecordThisProgramDidNotWriteIsDroppedWithoutTouchingWifi)
{
    // No switch has run yet to make the folder, and writeRecord() cannot open a file in a missing
    // one.
    QDir().mkpath(QFileInfo(record).absolutePath());
    radio->setOn(false);
    testsupport::RecordedLogger warnings("Ui.Quillpad.Device");
    // An empty file, a line of text and 4096 bytes of filler: each is deleted with one warning,
    // hence 3 warnings and no change request.
    for (const QByteArray& content :
        {QByteArray(), QByteArray("WirelessEnabled=false\n"), QByteArray(4096, 'x')}) {
        writeRecord(content);
        WifiSwitch wifi(parts());
        EXPECT_FALSE(radio->isOn());
        EXPECT_FALSE(recordExists());
    }
    EXPECT_EQ(radio->changeRequests(), 0);
    EXPECT_EQ(warnings.take(log4cplus::WARN_LOG_LEVEL).size(), 3u);
}

TEST_F(WifiSwitchTest, aRefusedSwitchOffIsLoggedShownOnceAndTheScanGoesOn)
{
    radio->refuseChanges("org.freedesktop.NetworkManager.PermissionDenied: Not authorized");
    testsupport::RecordedLogger warnings("Ui.Quillpad.Device");
    Recorded<QString> notices;
    WifiSwitch wifi(parts());
    wifi.setRefusalNotice([&](const QString& message) { notices.push(message); });
    // Two scans give two refused requests and two warnings, but one notice to the user. No record
    // stays after a refusal, so restorePower() has nothing to act on.
    for (int scan = 0; scan < 2; ++scan) {
        wifi.switchOffForScanning();
        EXPECT_TRUE(radio->isOn());
        EXPECT_FALSE(recordExists()) << "nothing to undo";
        wifi.restorePower();
    }
    EXPECT_EQ(radio->changeRequests(), 2) << "restoring asks nothing";
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_TRUE(notices.values().front().contains(QStringLiteral("Not authorized")));
    EXPECT_EQ(warnings.take(log4cplus::WARN_LOG_LEVEL).size(), 2u);
}

TEST_F(WifiSwitchTest, aRefusedRestoreKeepsTheRecordForTheNextStart)
{
    Recorded<QString> notices;
    {
        WifiSwitch wifi(parts());
        wifi.setRefusalNotice([&](const QString& message) { notices.push(message); });
        wifi.switchOffForScanning();
        // Refusing starts after the switch-off has succeeded, so it is the restore that fails and
        // the record must survive. The end of the block tries once more, is refused too, and adds
        // no second notice.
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
    // A state that cannot be read counts as not on, so nothing is switched although the scripted
    // radio itself is on.
    EXPECT_FALSE(wifi.isPowerOn());
    wifi.switchOffForScanning();
    wifi.restorePower();
    EXPECT_EQ(radio->changeRequests(), 0);
}

// A host without a wireless device, or whose device's radio is off, has
// nothing to disturb the scan: nothing is switched, and the main window's
// interference notice does not come.
TEST_F(WifiSwitchTest, withoutAWirelessDeviceNothingIsSwitched)
{
    radio->setDevicePresent(false);
    WifiSwitch wifi(parts());
    EXPECT_FALSE(wifi.isPowerOn());
    wifi.switchOffForScanning();
    EXPECT_FALSE(wifi.wasOn());
    wifi.restorePower();
    EXPECT_EQ(radio->changeRequests(), 0);
    EXPECT_FALSE(recordExists());
}

// Fast presses of the scanner's button: scans that start while Wi-Fi waits
// to come back on find it off and leave it so; it comes back on once, after
// the last scan's hold, or at the end of the program.
TEST_F(WifiSwitchTest, fastScansDoNotToggleWifiAndItComesBackAfterTheHold)
{
    WifiSwitch::Parts held = parts();
    // Ten minutes outlast the test, so the switch-on seen after the block comes from the
    // destructor and not from the hold running out.
    held.restoreHold = std::chrono::minutes(10);
    {
        WifiSwitch wifi(held);
        for (int press = 0; press < 7; ++press) {
            wifi.switchOffForScanning();
            // From the second press on, the radio is already off because of the first; wasOn()
            // must still give the state from before the first one.
            EXPECT_TRUE(wifi.wasOn());
            wifi.restorePower();
        }
        EXPECT_FALSE(radio->isOn());
        EXPECT_TRUE(wifi.isRestorePending());
        EXPECT_EQ(radio->changeRequests(), 1) << "switched off once";
        EXPECT_TRUE(recordExists()) << "a kill now still finds the record";
    }
    EXPECT_TRUE(radio->isOn());
    EXPECT_EQ(radio->changeRequests(), 2);
    EXPECT_FALSE(recordExists());

    // With a short hold the restore runs by itself while the switch lives. It comes after
    // restorePower() has returned, so the test waits for it, and separately for the record,
    // because the two need not change at the same moment.
    held.restoreHold = std::chrono::milliseconds(20);
    WifiSwitch wifi(held);
    wifi.switchOffForScanning();
    wifi.restorePower();
    EXPECT_TRUE(testsupport::eventually([&] { return radio->isOn(); }));
    EXPECT_TRUE(testsupport::eventually([&] { return !recordExists(); }));
    EXPECT_FALSE(wifi.isRestorePending());
}

TEST_F(WifiSwitchTest, followsTheUsersSettingWhenNoneIsGiven)
{
    pb_utilities::ConfigUi settings;
    for (const bool avoid : {false, true}) {
        settings.set(configUi::enableWifiInterferenceDetection, avoid);
        // With no function given for avoiding interference, the switch follows the setting: false
        // leaves the radio on, true turns it off.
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
        m_networkManager.addWifiDevice(QStringLiteral("wlan0"));
    }

    // The monitor's waits return at once, and the Wi-Fi switch works on the private bus instead of
    // the scripted radio. A second call gives a new radio but the same record path, so it can play
    // the next start of the program.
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

    // Takes the machine to scanning through three monitor reports and two events, in this order;
    // the tests rely on Wi-Fi being off when it returns.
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
    // Checked right after the event, without waiting: sharedParts() sets no restoreHold.
    EXPECT_TRUE(wirelessEnabled());
    EXPECT_FALSE(recordExists());
}

// NetworkManager reports no wireless device, or one whose radio is off:
// Wi-Fi is not touched during a scan.
TEST_F(WifiOnNetworkManager, isLeftAloneWithoutAWirelessDeviceThatIsOn)
{
    for (const bool withDevice : {false, true}) {
        SCOPED_TRACE(withDevice ? "device unavailable" : "no device");
        // A bus of its own per round keeps out the fixture's wlan0 and the previous round's
        // devices.
        testsupport::PrivateBus bus;
        ASSERT_TRUE(bus.start());
        platform::presence::mocks::NetworkManagerMock networkManager(bus);
        ASSERT_TRUE(networkManager.start());
        if (withDevice)
            networkManager.addWifiDevice(QStringLiteral("wlan1"), 20);
        auto watched = std::make_shared<platform::presence::NetworkManagerRadio>(bus.connection());
        WifiSwitch wifi(WifiSwitch::Parts{watched, record, [] { return true; }});
        EXPECT_FALSE(wifi.isPowerOn());
        wifi.switchOffForScanning();
        // NetworkManager's flag stays true although isPowerOn() is false: power is judged by the
        // device too, not by the flag alone.
        EXPECT_TRUE(networkManager.wirelessEnabled());
        wifi.restorePower();
        EXPECT_FALSE(recordExists());
    }
}

TEST_F(WifiOnNetworkManager, isOnAgainAtTheNextStartAfterTheProgramWasKilledDuringAScan)
{
    {
        pb_statemachine::SharedData shared(sharedParts());
        pb_statemachine::Machine machine(&shared);
        shared.device.setCallback(Device::Callback()); // the test plays the monitor
        toScanning(machine);
        ASSERT_FALSE(wirelessEnabled());
        // Copied before the block ends, because the switch restores Wi-Fi and removes the record
        // when it is destroyed.
        ASSERT_TRUE(QFile::copy(record, record + ".kept"));
    }
    // The kill: Wi-Fi stayed off and the record stayed behind.
    setWirelessEnabled(false);
    ASSERT_TRUE(QFile::rename(record + ".kept", record));

    // Building the shared data is enough for the recovery; no machine is made and no event posted.
    pb_statemachine::SharedData next(sharedParts());
    EXPECT_TRUE(wirelessEnabled());
    EXPECT_FALSE(recordExists());
}

} // namespace
