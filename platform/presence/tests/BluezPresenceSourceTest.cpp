#include "presence/BluezPresenceSource.h"

#include "testsupport/PrivateBus.h"

#include <QDBusMessage>
#include <gtest/gtest.h>

#include <utility>

using platform::presence::BluezPresenceSource;
using platform::presence::PairedDevice;

namespace {

const QString kBluez = QStringLiteral("org.bluez");

// BlueZ as python3-dbusmock's bluez5 template plays it, on a private bus.
class BluezPresenceSourceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const QString missing = testsupport::PrivateBus::missingTools(); !missing.isEmpty())
            GTEST_SKIP() << missing.toStdString();
        ASSERT_TRUE(m_bus.start()) << m_bus.errorString().toStdString();
        ASSERT_TRUE(m_bus.startTemplate(QStringLiteral("bluez5"), kBluez))
            << m_bus.errorString().toStdString();
    }

    // The template's own helpers (AddAdapter, PairDevice, ...) are on
    // org.bluez.Mock; the generic ones (UpdateProperties) on dbusmock's.
    void mock(const QString& method, const QVariantList& arguments)
    {
        QDBusMessage call = QDBusMessage::createMethodCall(
            kBluez, QStringLiteral("/"), QStringLiteral("org.bluez.Mock"), method);
        call.setArguments(arguments);
        expectReply(m_bus.connection().call(call));
    }
    static void expectReply(const QDBusMessage& reply)
    {
        ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    }
    void addAdapter(const QString& name)
    {
        mock(QStringLiteral("AddAdapter"), {name, QStringLiteral("host")});
    }
    void setPowered(const QString& adapter, bool powered)
    {
        expectReply(m_bus.callMock(kBluez, QStringLiteral("/org/bluez/") + adapter,
            QStringLiteral("UpdateProperties"),
            {QStringLiteral("org.bluez.Adapter1"), QVariantMap{{QStringLiteral("Powered"), powered}}}));
    }
    void addDevice(const QString& adapter, const QString& address, const QString& name, bool paired)
    {
        mock(QStringLiteral("AddDevice"), {adapter, address, name});
        if (paired)
            mock(QStringLiteral("PairDevice"), {adapter, address, 0});
    }

    testsupport::PrivateBus m_bus;
};

std::vector<std::pair<std::string, std::string>> namesAndAddresses(const std::vector<PairedDevice>& devices)
{
    std::vector<std::pair<std::string, std::string>> result;
    for (const PairedDevice& device : devices)
        result.emplace_back(device.name, device.address);
    return result;
}

TEST_F(BluezPresenceSourceTest, followsThePowerOfTheFirstAdapter)
{
    BluezPresenceSource source(m_bus.connection());
    EXPECT_FALSE(source.isPowered()) << "no adapter yet";

    addAdapter(QStringLiteral("hci0"));
    addAdapter(QStringLiteral("hci1"));
    EXPECT_TRUE(source.isPowered());

    setPowered(QStringLiteral("hci0"), false);
    EXPECT_FALSE(source.isPowered()) << "hci1 is powered, but hci0 is the default adapter";
    setPowered(QStringLiteral("hci0"), true);
    EXPECT_TRUE(source.isPowered());
}

TEST_F(BluezPresenceSourceTest, listsOnlyTheDefaultAdaptersPairedDevicesInPathOrder)
{
    addAdapter(QStringLiteral("hci0"));
    addAdapter(QStringLiteral("hci1"));
    addDevice(
        QStringLiteral("hci0"), QStringLiteral("22:00:00:00:00:02"), QStringLiteral("Quillpad 02"), true);
    addDevice(QStringLiteral("hci0"), QStringLiteral("11:00:00:00:00:01"), QStringLiteral("Phone"), true);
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
    const std::vector<PairedDevice> devices = source.pairedDevices();
    ASSERT_EQ(devices.size(), 1u);

    EXPECT_FALSE(source.isConnected(devices[0]));
    mock(QStringLiteral("ConnectDevice"), {QStringLiteral("hci0"), QStringLiteral("22:00:00:00:00:02")});
    EXPECT_TRUE(source.isConnected(devices[0]));
    mock(QStringLiteral("DisconnectDevice"), {QStringLiteral("hci0"), QStringLiteral("22:00:00:00:00:02")});
    EXPECT_FALSE(source.isConnected(devices[0]));

    mock(QStringLiteral("RemoveAdapterWithDevices"), {QStringLiteral("hci0")});
    EXPECT_FALSE(source.isConnected(devices[0])) << "a device that is gone is not connected";
    EXPECT_FALSE(source.isConnected(PairedDevice{"x", "x", "not a path"}));
}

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
