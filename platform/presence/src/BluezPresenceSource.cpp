/*
 * Answers the presence questions from BlueZ over D-Bus and keeps no replies between calls.
 * isPowered and pairedDevices each fetch the whole object tree and pick the default adapter from
 * it; isConnected asks one device directly, through the object path that pairedDevices put into
 * its handle. A failed call or a missing property ends as an empty tree or an invalid variant,
 * which reads as off, not paired or not connected.
 */
#include "presence/BluezPresenceSource.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QMap>
#include <QVariantMap>

#include <utility>

namespace platform {
namespace presence {

namespace {

const QString kService = QStringLiteral("org.bluez");
const QString kAdapterInterface = QStringLiteral("org.bluez.Adapter1");
const QString kDeviceInterface = QStringLiteral("org.bluez.Device1");

// object path -> interface -> properties, ordered by path.
using ManagedObjects = QMap<QString, QMap<QString, QVariantMap>>;

// Reads a{oa{sa{sv}}} by hand: a reply of another shape yields what could
// be read before it went wrong, never a crash.
ManagedObjects demarshal(const QDBusArgument& argument)
{
    ManagedObjects objects;
    // Checked first because the nested reads below assume exactly this signature; with any other
    // the tree stays empty and callers find no adapter.
    if (argument.currentSignature() != QLatin1String("a{oa{sa{sv}}}"))
        return objects;
    argument.beginMap();
    while (!argument.atEnd()) {
        QDBusObjectPath path;
        argument.beginMapEntry();
        argument >> path;
        QMap<QString, QVariantMap> interfaces;
        argument.beginMap();
        while (!argument.atEnd()) {
            QString name;
            QVariantMap properties;
            argument.beginMapEntry();
            argument >> name >> properties;
            argument.endMapEntry();
            interfaces.insert(name, properties);
        }
        argument.endMap();
        argument.endMapEntry();
        objects.insert(path.path(), interfaces);
    }
    argument.endMap();
    return objects;
}

ManagedObjects managedObjects(const QDBusConnection& bus, int timeoutMs)
{
    const QDBusMessage call = QDBusMessage::createMethodCall(kService, QStringLiteral("/"),
        QStringLiteral("org.freedesktop.DBus.ObjectManager"), QStringLiteral("GetManagedObjects"));
    const QDBusMessage reply = bus.call(call, QDBus::Block, timeoutMs);
    // A timeout also arrives as an error reply, so it too becomes an empty tree and callers need
    // no error path of their own.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 1)
        return {};
    const QVariant value = reply.arguments().constFirst();
    // QtDBus hands over a nested map like this still marshalled, as a QDBusArgument.
    if (!value.canConvert<QDBusArgument>())
        return {};
    return demarshal(value.value<QDBusArgument>());
}

// The first adapter in path order, or an empty path.
QString defaultAdapter(const ManagedObjects& objects)
{
    // The order is that of strings, not numbers: hci10 would come before hci2.
    for (auto object = objects.constBegin(); object != objects.constEnd(); ++object) {
        if (object->contains(kAdapterInterface))
            return object.key();
    }
    return QString();
}

// Falls back to the parent path when the Adapter property is missing or not an object path:
// /org/bluez/hci0/dev_X gives /org/bluez/hci0.
QString adapterOf(const QString& devicePath, const QVariantMap& device)
{
    const QVariant adapter = device.value(QStringLiteral("Adapter"));
    if (adapter.canConvert<QDBusObjectPath>())
        return adapter.value<QDBusObjectPath>().path();
    return devicePath.section(QLatin1Char('/'), 0, -2);
}

} // namespace

BluezPresenceSource::BluezPresenceSource(QDBusConnection bus, int timeoutMs)
    : m_bus(std::move(bus))
    , m_timeoutMs(timeoutMs)
{
}

bool BluezPresenceSource::isPowered()
{
    const ManagedObjects objects = managedObjects(m_bus, m_timeoutMs);
    const QString adapter = defaultAdapter(objects);
    if (adapter.isEmpty())
        return false;
    const QVariant powered = objects.value(adapter).value(kAdapterInterface).value(QStringLiteral("Powered"));
    // The type is tested as well, because toBool would also turn the number 1 or a string such as
    // "yes" into true.
    return powered.type() == QVariant::Bool && powered.toBool();
}

std::vector<PairedDevice> BluezPresenceSource::pairedDevices()
{
    const ManagedObjects objects = managedObjects(m_bus, m_timeoutMs);
    const QString adapter = defaultAdapter(objects);
    std::vector<PairedDevice> devices;
    if (adapter.isEmpty())
        return devices;
    for (auto object = objects.constBegin(); object != objects.constEnd(); ++object) {
        const auto device = object->constFind(kDeviceInterface);
        if (device == object->constEnd() || adapterOf(object.key(), *device) != adapter)
            continue;
        const QVariant paired = device->value(QStringLiteral("Paired"));
        // A device without an address is left out, so each entry returned has one, while its name
        // may be empty.
        const QString address = device->value(QStringLiteral("Address")).toString();
        if (paired.type() != QVariant::Bool || !paired.toBool() || address.isEmpty())
            continue;
        // The name the device gave; BlueZ also offers an Alias, which falls
        // back to the address and may be renamed by the user.
        devices.push_back({device->value(QStringLiteral("Name")).toString().toStdString(),
            address.toStdString(), object.key().toStdString()});
    }
    return devices;
}

bool BluezPresenceSource::isConnected(const PairedDevice& device)
{
    // QDBusObjectPath holds an empty path in place of an ill-formed one, so the comparison below
    // stops a handle such as /org/bluez/hci0/, with its trailing slash, before a message is built
    // from it.
    const QString path = QString::fromStdString(device.handle);
    // Only BlueZ's own device objects are asked.
    if (!path.startsWith(QLatin1String("/org/bluez/")) || QDBusObjectPath(path).path() != path)
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(
        kService, path, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    call << kDeviceInterface << QStringLiteral("Connected");
    const QDBusMessage reply = m_bus.call(call, QDBus::Block, m_timeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return false;
    // Get wraps the property in a D-Bus variant, which has to be unwrapped before the type test; a
    // reply holding anything else gives an invalid variant and so false.
    const QVariant connected = reply.arguments().constFirst().value<QDBusVariant>().variant();
    return connected.type() == QVariant::Bool && connected.toBool();
}

} // namespace presence
} // namespace platform
