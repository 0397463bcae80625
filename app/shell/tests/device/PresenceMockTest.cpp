#include "device/PassRecorder.h"

#include "presence/BluezPresenceSource.h"
#include "presence/ScriptedPresence.h"
#include "shell/device/Machine.h"
#include "testsupport/PrivateBus.h"
#include "testsupport/TempDir.h"

#include <QDBusMessage>

using platform::presence::ScriptedPresenceSource;

namespace {

const QString kBluez = QStringLiteral("org.bluez");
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
    explicit BluezMockStack(testsupport::PrivateBus& bus)
        : m_bus(bus)
    {
        helper(QStringLiteral("AddAdapter"), {QStringLiteral("hci0"), QStringLiteral("host")});
        setPowered(false);
        helper(QStringLiteral("AddDevice"),
            {QStringLiteral("hci0"), QStringLiteral("00:00:00:00:00:01"), QStringLiteral("Phone")});
        helper(
            QStringLiteral("PairDevice"), {QStringLiteral("hci0"), QStringLiteral("00:00:00:00:00:01"), 0});
    }
    std::shared_ptr<platform::presence::PresenceSource> source() override
    {
        return std::make_shared<platform::presence::BluezPresenceSource>(m_bus.connection());
    }
    void powerOn() override { setPowered(true); }
    void pairScanner() override
    {
        const QString address = QString::fromStdString(kScanner);
        helper(QStringLiteral("AddDevice"), {QStringLiteral("hci0"), address, QStringLiteral("Quillpad 5X")});
        helper(QStringLiteral("PairDevice"), {QStringLiteral("hci0"), address, 0});
    }
    void connectScanner() override
    {
        helper(QStringLiteral("ConnectDevice"), {QStringLiteral("hci0"), QString::fromStdString(kScanner)});
    }

private:
    void helper(const QString& method, const QVariantList& arguments)
    {
        QDBusMessage call = QDBusMessage::createMethodCall(
            kBluez, QStringLiteral("/"), QStringLiteral("org.bluez.Mock"), method);
        call.setArguments(arguments);
        expectReply(m_bus.connection().call(call));
    }
    void setPowered(bool powered)
    {
        expectReply(
            m_bus.callMock(kBluez, QStringLiteral("/org/bluez/hci0"), QStringLiteral("UpdateProperties"),
                {QStringLiteral("org.bluez.Adapter1"), QVariantMap{{QStringLiteral("Powered"), powered}}}));
    }
    static void expectReply(const QDBusMessage& reply)
    {
        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    }

    testsupport::PrivateBus& m_bus;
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
        ASSERT_TRUE(m_bus.startTemplate(QStringLiteral("bluez5"), kBluez))
            << m_bus.errorString().toStdString();
    }

    // The user switches Bluetooth on, pairs the scanner, and after the
    // monitor's attempts are used up, the scanner connects.
    Seen play(Stack& stack)
    {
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
    EXPECT_EQ(expected.connects, std::vector<std::string>(4, kScanner));

    BluezMockStack bluez(m_bus);
    const Seen seen = play(bluez);
    EXPECT_EQ(seen.passes, expected.passes);
    EXPECT_EQ(seen.reports, expected.reports);
    EXPECT_EQ(seen.connects, expected.connects);
}

} // namespace
