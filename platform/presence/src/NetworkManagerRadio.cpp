/*
 * Reads and sets the WirelessEnabled property of NetworkManager with blocking D-Bus calls, and
 * works out whether a Wi-Fi radio is really up. The property calls to the manager start from one
 * shared helper, to which the caller adds the remaining arguments. readRadioOn() builds on
 * readEnabled() and asks for the devices only when the switch is on. Failures return false with a
 * text in `error`, and the readers then leave `on` untouched.
 */
#include "presence/NetworkManagerRadio.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>

#include <utility>

namespace platform {
namespace presence {

namespace {

const QString kService = QStringLiteral("org.freedesktop.NetworkManager");
const QString kPath = QStringLiteral("/org/freedesktop/NetworkManager");
const QString kProperty = QStringLiteral("WirelessEnabled");

// An answer that is no D-Bus error but has the wrong shape, such as a Get reply holding a string,
// has no error name to quote and gets the fixed text.
std::string describe(const QDBusMessage& reply)
{
    if (reply.type() == QDBusMessage::ErrorMessage)
        return (reply.errorName() + QStringLiteral(": ") + reply.errorMessage()).toStdString();
    return "NetworkManager gave no usable answer";
}

// Get and Set both take the interface name as first argument; kService fits because the manager's
// interface is named like the service.
QDBusMessage propertiesCall(const QString& method)
{
    QDBusMessage call = QDBusMessage::createMethodCall(
        kService, kPath, QStringLiteral("org.freedesktop.DBus.Properties"), method);
    call << kService;
    return call;
}

} // namespace

NetworkManagerRadio::NetworkManagerRadio(QDBusConnection bus, int timeoutMs)
    : m_bus(std::move(bus))
    , m_timeoutMs(timeoutMs)
{
}

bool NetworkManagerRadio::readEnabled(bool& on, std::string& error)
{
    QDBusMessage call = propertiesCall(QStringLiteral("Get"));
    call << kProperty;
    const QDBusMessage reply = m_bus.call(call, QDBus::Block, m_timeoutMs);
    if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()) {
        const QVariant value = reply.arguments().constFirst().value<QDBusVariant>().variant();
        // Checked strictly, as toBool() would also convert other types; a reply that holds no
        // QDBusVariant gives an invalid value and fails here too.
        if (value.type() == QVariant::Bool) {
            on = value.toBool();
            return true;
        }
    }
    error = describe(reply);
    return false;
}

// The switch can be on with no working radio, so at least one Wi-Fi device must be above state 20:
// a device in state 30 gives on, a single one in state 20 gives off. Having no devices is a
// successful read of off.
bool NetworkManagerRadio::readRadioOn(bool& on, std::string& error)
{
    bool enabled = false;
    if (!readEnabled(enabled, error))
        return false;
    if (!enabled) {
        on = false;
        return true;
    }
    const QDBusMessage devices
        = m_bus.call(QDBusMessage::createMethodCall(kService, kPath, kService, QStringLiteral("GetDevices")),
            QDBus::Block, m_timeoutMs);
    if (devices.type() != QDBusMessage::ReplyMessage || devices.arguments().isEmpty()) {
        error = describe(devices);
        return false;
    }
    constexpr uint kWifi = 2;
    constexpr uint kUnavailable = 20;
    const auto paths = qdbus_cast<QList<QDBusObjectPath>>(devices.arguments().constFirst());
    for (const QDBusObjectPath& path : paths) {
        // A device that does not answer reads as 0, which passes neither test below, so one that
        // vanishes after GetDevices is skipped and does not fail the whole read.
        const auto property = [&](const char* name) {
            QDBusMessage call = QDBusMessage::createMethodCall(kService, path.path(),
                QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
            call << QStringLiteral("org.freedesktop.NetworkManager.Device") << QString::fromLatin1(name);
            const QDBusMessage reply = m_bus.call(call, QDBus::Block, m_timeoutMs);
            return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()
                ? reply.arguments().constFirst().value<QDBusVariant>().variant().toUInt()
                : 0u;
        };
        if (property("DeviceType") == kWifi && property("State") > kUnavailable) {
            on = true;
            return true;
        }
    }
    on = false;
    return true;
}

bool NetworkManagerRadio::setEnabled(bool on, std::string& error)
{
    QDBusMessage call = propertiesCall(QStringLiteral("Set"));
    // Set expects a variant as its third argument; without the QDBusVariant wrapper the value
    // would be sent as a plain boolean and the signature would not match.
    call << kProperty << QVariant::fromValue(QDBusVariant(on));
    // No interactive authentication: a password prompt in the middle of a
    // scan would be worse than scanning with Wi-Fi on.
    const QDBusMessage reply = m_bus.call(call, QDBus::Block, m_timeoutMs);
    if (reply.type() == QDBusMessage::ReplyMessage)
        return true;
    error = describe(reply);
    return false;
}

} // namespace presence
} // namespace platform
