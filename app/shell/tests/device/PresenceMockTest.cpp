/*
 * Plays one story of Bluetooth use on two stacks, the scripted presence source and BlueZ as
 * python3-dbusmock plays it, and demands the same outcome from both. play() builds a PassLog and a
 * state machine over a stack's source, lets the device monitor run seven passes while the script
 * changes the stack between them, and returns the passes, the machine's state reports and the
 * addresses it asked to connect to. The scripted run comes first and is checked against literal
 * values; its result is then the yardstick for the BlueZ run.
 */
#include "device/PassRecorder.h"

#include "presence/BluezPresenceSource.h"
#include "presence/ScriptedPresence.h"
#include "presence/testing/PresenceMocks.h"
#include "shell/device/Machine.h"
#include "testsupport/PrivateBus.h"
#include "testsupport/TempDir.h"

using platform::presence::ScriptedPresenceSource;

namespace {

// Both stacks pair the scanner under this address, so the connect requests of the two runs can be
// compared directly.
const std::string kScanner = "00:11:22:33:44:55";

// What the user does to the host's Bluetooth between two looks of the
// monitor, played on one stack or another.
class Stack {
public:
    virtual ~Stack() = default;
    virtual std::shared_ptr<platform::presence::PresenceSource> source() = 0;
    virtual void powerOn() = 0;
    virtual void pairScanner() = 0;
    virtual void connectScanner() = 0;
};

// Starts with the adapter off and a phone paired.
class ScriptedStack : public Stack {
public:
    ScriptedStack() { m_source->setPaired({{"Phone", "00:00:00:00:00:01", true}}); }
    std::shared_ptr<platform::presence::PresenceSource> source() override { return m_source; }
    void powerOn() override { m_source->setPowered(true); }
    void pairScanner() override { m_source->pair({"Quillpad 5X", kScanner, false}); }
    void connectScanner() override { m_source->setConnected(kScanner, true); }

private:
    std::shared_ptr<ScriptedPresenceSource> m_source = std::make_shared<ScriptedPresenceSource>();
};

// The same on BlueZ as python3-dbusmock plays it.
class BluezMockStack : public Stack {
public:
    // Needs the mock BlueZ already running on this bus: the fixture's SetUp starts it, and start()
    // is not called here.
    explicit BluezMockStack(testsupport::PrivateBus& bus)
        : m_bus(bus)
        , m_bluez(bus)
    {
        m_bluez.addAdapter(QStringLiteral("hci0"));
        m_bluez.setPowered(QStringLiteral("hci0"), false);
        m_bluez.addDevice(
            QStringLiteral("hci0"), QStringLiteral("00:00:00:00:00:01"), QStringLiteral("Phone"), true);
    }
    std::shared_ptr<platform::presence::PresenceSource> source() override
    {
        // A new source per call, unlike ScriptedStack, whose source() hands out the one object it
        // also changes.
        return std::make_shared<platform::presence::BluezPresenceSource>(m_bus.connection());
    }
    void powerOn() override { m_bluez.setPowered(QStringLiteral("hci0"), true); }
    void pairScanner() override
    {
        m_bluez.addDevice(
            QStringLiteral("hci0"), QString::fromStdString(kScanner), QStringLiteral("Quillpad 5X"), true);
    }
    void connectScanner() override
    {
        m_bluez.setConnected(QStringLiteral("hci0"), QString::fromStdString(kScanner), true);
    }

private:
    testsupport::PrivateBus& m_bus;
    platform::presence::mocks::BluezMock m_bluez;
};

// What the monitor saw, pass by pass, and what the machine made of it.
struct Seen {
    std::vector<Pass> passes;
    Reports reports;
    std::vector<std::string> connects;
};

class PresenceOnBluez : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const QString missing = testsupport::PrivateBus::missingTools(); !missing.isEmpty())
            GTEST_SKIP() << missing.toStdString();
        ASSERT_TRUE(m_bus.start()) << m_bus.errorString().toStdString();
        // This mock object is a temporary that starts the service; BluezMockStack makes its own on
        // the same bus.
        ASSERT_TRUE(platform::presence::mocks::BluezMock(m_bus).start()) << m_bus.errorString().toStdString();
    }

    // The user switches Bluetooth on, pairs the scanner, and after the
    // monitor's attempts are used up, the scanner connects.
    Seen play(Stack& stack)
    {
        // The keys count finished passes: power comes on after pass 1, the pairing after pass 2,
        // the connection after pass 6, so pass 7 is the first to see the scanner connected. The
        // log is declared before shared because the device's wait calls back into it.
        PassLog log(7,
            {{1, [&] { stack.powerOn(); }}, {2, [&] { stack.pairScanner(); }},
                {6, [&] { stack.connectScanner(); }}});
        testsupport::TempDir folder("qp-device");
        pb_statemachine::SharedData shared(pb_statemachine::SharedData::Parts{stack.source(), log.wait(),
            {std::make_shared<platform::presence::ScriptedWifiRadio>(),
                QString::fromStdString((folder / "wifi-state").string()), [] { return false; }}});
        Recorded<int> reports;
        Recorded<std::string> connects;
        shared.stateCallback = [&](EDeviceState state) { reports.push(state); };
        shared.connectToDevice = [&](const std::string& address) { connects.push(address); };
        pb_statemachine::Machine machine(&shared);
        // callback() takes the forward function by value, so shared.monitorCallback must hold its
        // final function by now; a report goes to the log first and then on to the machine.
        shared.device.setCallback(log.callback(shared.monitorCallback));

        Seen seen;
        seen.passes = log.run(shared.device);
        seen.reports = reports.take();
        seen.connects = connects.take();
        return seen;
    }

    testsupport::PrivateBus m_bus;
};

TEST_F(PresenceOnBluez, poweringAndConnectingGiveTheReportsOfTheScriptedStack)
{
    ScriptedStack scripted;
    const Seen expected = play(scripted);
    EXPECT_EQ(expected.passes,
        (std::vector<Pass>{kOff, kNoScanner, kAttempt, kAttempt, kAttempt, kOutOfReach, kAttempt}));
    EXPECT_EQ(expected.reports, (Reports{2, 5, 6, 7, 8, 6, 7, 8}));
    // Four requests match the four kAttempt passes above, three before kOutOfReach and one after
    // the scanner connects.
    EXPECT_EQ(expected.connects, std::vector<std::string>(4, kScanner));

    BluezMockStack bluez(m_bus);
    const Seen seen = play(bluez);
    EXPECT_EQ(seen.passes, expected.passes);
    EXPECT_EQ(seen.reports, expected.reports);
    EXPECT_EQ(seen.connects, expected.connects);
}

} // namespace
