#pragma once

// Header only, for tests: BlueZ and NetworkManager as python3-dbusmock's
// bluez5 and networkmanager templates play them on a private bus, scripted
// as the user and the system would change them. Link
// `platform_presence_testing`; skip the test where
// testsupport::PrivateBus::missingTools() says something is missing.

#include "testsupport/PrivateBus.h"

#include <QDBusMessage>
#include <QDBusVariant>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <gtest/gtest.h>

namespace platform {
namespace presence {
namespace mocks {

inline void expectReply(const QDBusMessage& reply)
{
    EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
}

class BluezMock {
public:
    explicit BluezMock(testsupport::PrivateBus& bus)
        : m_bus(bus)
    {
    }

    // Starts the template on the bus; false with the bus's errorString().
    bool start() { return m_bus.startTemplate(QStringLiteral("bluez5"), service()); }

    void addAdapter(const QString& name)
    {
        helper(QStringLiteral("AddAdapter"), {name, QStringLiteral("host")});
    }
    void setPowered(const QString& adapter, bool powered)
    {
        expectReply(m_bus.callMock(service(), QStringLiteral("/org/bluez/") + adapter,
            QStringLiteral("UpdateProperties"),
            {QStringLiteral("org.bluez.Adapter1"), QVariantMap{{QStringLiteral("Powered"), powered}}}));
    }
    void addDevice(const QString& adapter, const QString& address, const QString& name, bool paired)
    {
        helper(QStringLiteral("AddDevice"), {adapter, address, name});
        if (paired)
            helper(QStringLiteral("PairDevice"), {adapter, address, 0});
    }
    void setConnected(const QString& adapter, const QString& address, bool connected)
    {
        helper(connected ? QStringLiteral("ConnectDevice") : QStringLiteral("DisconnectDevice"),
            {adapter, address});
    }
    void removeAdapterWithDevices(const QString& adapter)
    {
        helper(QStringLiteral("RemoveAdapterWithDevices"), {adapter});
    }

    static QString service() { return QStringLiteral("org.bluez"); }

private:
    // The template's own helpers are on org.bluez.Mock; the generic ones
    // (UpdateProperties) on dbusmock's interface.
    void helper(const QString& method, const QVariantList& arguments)
    {
        QDBusMessage call = QDBusMessage::createMethodCall(
            service(), QStringLiteral("/"), QStringLiteral("org.bluez.Mock"), method);
        call.setArguments(arguments);
        expectReply(m_bus.connection().call(call));
    }

    testsupport::PrivateBus& m_bus;
};

class NetworkManagerMock {
public:
    explicit NetworkManagerMock(testsupport::PrivateBus& bus)
        : m_bus(bus)
    {
    }

    bool start() { return m_bus.startTemplate(QStringLiteral("networkmanager"), service()); }

    // What the daemon holds, read past the code under test.
    bool wirelessEnabled()
    {
        QDBusMessage call = QDBusMessage::createMethodCall(service(), managerPath(),
            QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
        call << service() << QStringLiteral("WirelessEnabled");
        const QDBusMessage reply = m_bus.connection().call(call);
        expectReply(reply);
        return !reply.arguments().isEmpty()
            && reply.arguments().constFirst().value<QDBusVariant>().variant().toBool();
    }
    // As NetworkManager answers when polkit says no: every property change
    // fails with PermissionDenied.
    void refuseChanges()
    {
        expectReply(m_bus.callMock(service(), managerPath(), QStringLiteral("AddMethod"),
            {QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Set"), QStringLiteral("ssv"),
                QString(),
                QStringLiteral("raise dbus.exceptions.DBusException('Not authorized to control networking.', "
                               "name='org.freedesktop.NetworkManager.PermissionDenied')")}));
    }

    // A wireless device in a NetworkManager device state: 100 connected, 30
    // disconnected, 20 unavailable (its radio off).
    void addWifiDevice(const QString& name, uint state = 100)
    {
        expectReply(
            m_bus.callMock(service(), managerPath(), QStringLiteral("AddWiFiDevice"), {name, name, state}));
    }

    static QString service() { return QStringLiteral("org.freedesktop.NetworkManager"); }
    static QString managerPath() { return QStringLiteral("/org/freedesktop/NetworkManager"); }

private:
    testsupport::PrivateBus& m_bus;
};

} // namespace mocks
} // namespace presence
} // namespace platform
