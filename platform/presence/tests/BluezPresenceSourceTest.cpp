/*
 * Checks BluezPresenceSource against a mocked BlueZ on a private bus: which adapter counts, which
 * devices are listed and how a connection is read. The fixture starts the bus and then the mock,
 * and each test scripts adapters and devices through the mock before asking the source. The last
 * test runs with a bus but no BlueZ on it, and therefore does without the fixture.
 */
#include "presence/BluezPresenceSource.h"

#include "presence/testing/PresenceMocks.h"
#include "testsupport/PrivateBus.h"

#include <QDBusMessage>
#include <gtest/gtest.h>

#include <utility>

using platform::presence::BluezPresenceSource;
using platform::presence::PairedDevice;

namespace {

// BlueZ as python3-dbusmock's bluez5 template plays it, on a private bus.
class BluezPresenceSourceTest : public ::testing::Test {
protected:
    // A skip or a fatal failure in here keeps the test body from running, so the tests can rely on
    // a running mock.
    void SetUp() override
    {
        if (const QString missing = testsupport::PrivateBus::missingTools(); !missing.isEmpty())
            GTEST_SKIP() << missing.toStdString();
        // The bus comes first, because the template is started on it.
        ASSERT_TRUE(m_bus.start()) << m_bus.errorString().toStdString();
        ASSERT_TRUE(m_bluez.start()) << m_bus.errorString().toStdString();
    }

    void addAdapter(const QString& name) { m_bluez.addAdapter(name); }
    void setPowered(const QString& adapter, bool powered) { m_bluez.setPowered(adapter, powered); }
    void addDevice(const QString& adapter, const QString& address, const QString& name, bool paired)
    {
        m_bluez.addDevice(adapter, address, name, paired);
    }

    testsupport::PrivateBus m_bus;
    // Holds a reference to m_bus, so it has to be declared after it: members are built in this
    // order and destroyed in reverse.
    platform::presence::mocks::BluezMock m_bluez{m_bus};
};

// Leaves the handle out, so that the expected lists need only names and addresses.
std::vector<std::pair<std::string, std::string>> namesAndAddresses(const std::vector<PairedDevice>& devices)
{
    std::vector<std::pair<std::string, std::string>> result;
    for (const PairedDevice& device : devices)
        result.emplace_back(device.name, device.address);
    return result;
}

TEST_F(BluezPresenceSourceTest, followsThePowerOfTheFirstAdapter)
{
    // Created before any adapter exists, so a source that looked for its adapter only on
    // construction would fail the checks further down.
    BluezPresenceSource source(m_bus.connection());
    EXPECT_FALSE(source.isPowered()) << "no adapter yet";

    addAdapter(QStringLiteral("hci0"));
    addAdapter(QStringLiteral("hci1"));
    EXPECT_TRUE(source.isPowered());

    // Only hci0 is switched off; a source that accepted any powered adapter would still answer
    // true.
    setPowered(QStringLiteral("hci0"), false);
    EXPECT_FALSE(source.isPowered()) << "hci1 is powered, but hci0 is the default adapter";
    setPowered(QStringLiteral("hci0"), true);
    EXPECT_TRUE(source.isPowered());
}

TEST_F(BluezPresenceSourceTest, listsOnlyTheDefaultAdaptersPairedDevicesInPathOrder)
{
    addAdapter(QStringLiteral("hci0"));
    addAdapter(QStringLiteral("hci1"));
    // 22:… is added before 11:…, so the expected result, 11:… first, cannot come from the order of
    // adding. BlueZ builds a device's path from its address, which makes path order address order
    // within one adapter.
    addDevice(
        QStringLiteral("hci0"), QStringLiteral("22:00:00:00:00:02"), QStringLiteral("Quillpad 02"), true);
    addDevice(QStringLiteral("hci0"), QStringLiteral("11:00:00:00:00:01"), QStringLiteral("Phone"), true);
    // This unpaired device and the paired one on hci1 below must both be missing from the list,
    // each for a different reason.
    addDevice(
        QStringLiteral("hci0"), QStringLiteral("33:00:00:00:00:03"), QStringLiteral("Quillpad 03"), false);
    addDevice(
        QStringLiteral("hci1"), QStringLiteral("44:00:00:00:00:04"), QStringLiteral("Quillpad 04"), true);

    BluezPresenceSource source(m_bus.connection());
    const std::vector<std::pair<std::string, std::string>> expected{
        {"Phone", "11:00:00:00:00:01"}, {"Quillpad 02", "22:00:00:00:00:02"}};
    EXPECT_EQ(namesAndAddresses(source.pairedDevices()), expected);
}

TEST_F(BluezPresenceSourceTest, readsTheConnectionOfADeviceAfresh)
{
    addAdapter(QStringLiteral("hci0"));
    addDevice(
        QStringLiteral("hci0"), QStringLiteral("22:00:00:00:00:02"), QStringLiteral("Quillpad 02"), true);
    BluezPresenceSource source(m_bus.connection());
    // Listed once and reused for all the checks below, so a changed answer can only come from a
    // fresh look at the device, not from the list.
    const std::vector<PairedDevice> devices = source.pairedDevices();
    ASSERT_EQ(devices.size(), 1u);

    EXPECT_FALSE(source.isConnected(devices[0]));
    m_bluez.setConnected(QStringLiteral("hci0"), QStringLiteral("22:00:00:00:00:02"), true);
    EXPECT_TRUE(source.isConnected(devices[0]));
    m_bluez.setConnected(QStringLiteral("hci0"), QStringLiteral("22:00:00:00:00:02"), false);
    EXPECT_FALSE(source.isConnected(devices[0]));

    m_bluez.removeAdapterWithDevices(QStringLiteral("hci0"));
    EXPECT_FALSE(source.isConnected(devices[0])) << "a device that is gone is not connected";
    // A handle that is not a valid D-Bus path must give a plain false too.
    EXPECT_FALSE(source.isConnected(PairedDevice{"x", "x", "not a path"}));
}

// The bus runs, but nothing owns the BlueZ name, so calls to it fail; the source has to turn that
// into off and an empty list.
TEST(BluezPresenceSourceWithoutDaemon, countsAsOffWithNothingPaired)
{
    if (const QString missing = testsupport::PrivateBus::missingTools(); !missing.isEmpty())
        GTEST_SKIP() << missing.toStdString();
    testsupport::PrivateBus bus;
    ASSERT_TRUE(bus.start()) << bus.errorString().toStdString();
    BluezPresenceSource source(bus.connection());
    EXPECT_FALSE(source.isPowered());
    EXPECT_TRUE(source.pairedDevices().empty());
}

} // namespace
