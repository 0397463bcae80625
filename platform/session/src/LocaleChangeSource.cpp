/*
 * Listens for PropertiesChanged from localed and passes the new Locale list to one observer.
 * start() stores the observer and subscribes, and the destructor unsubscribes if that succeeded.
 * The value comes from the signal itself where possible, otherwise from a blocking Get.
 */
#include "session/LocaleChangeSource.h"

#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVariant>

namespace platform {
namespace session {

namespace {

const QLatin1String kService("org.freedesktop.locale1");
const QLatin1String kPath("/org/freedesktop/locale1");
const QLatin1String kInterface("org.freedesktop.locale1");
const QLatin1String kProperties("org.freedesktop.DBus.Properties");
const QLatin1String kLocale("Locale");

} // namespace

LocaleChangeSource::LocaleChangeSource(QDBusConnection bus)
    : m_bus(std::move(bus))
{
}

LocaleChangeSource::~LocaleChangeSource()
{
    if (m_started)
        m_bus.disconnect(kService, kPath, kProperties, QStringLiteral("PropertiesChanged"), this,
            SLOT(onPropertiesChanged(QString, QVariantMap, QStringList)));
}

// The observer is stored before the subscription is made, so it is in place for the first signal.
bool LocaleChangeSource::start(Observer observer)
{
    m_observer = std::move(observer);
    // QtDBus names the receiving slot by its signature; the sender is
    // localed's own name, so nobody else on the bus can fake a change.
    m_started = m_bus.isConnected()
        && m_bus.connect(kService, kPath, kProperties, QStringLiteral("PropertiesChanged"), this,
            SLOT(onPropertiesChanged(QString, QVariantMap, QStringList)));
    return m_started;
}

bool LocaleChangeSource::isListening() const
{
    return m_started && m_bus.isConnected();
}

void LocaleChangeSource::onPropertiesChanged(
    const QString& interface, const QVariantMap& changed, const QStringList& invalidated)
{
    // The signal names the interface whose properties changed, so changes of other interfaces on
    // the same object are dropped here.
    if (interface != kInterface || !m_observer)
        return;
    if (changed.contains(kLocale)) {
        m_observer(changed.value(kLocale).toStringList());
        return;
    }
    // A service may announce a change by name only, without the value; Locale then stands in
    // `invalidated` and has to be fetched.
    if (!invalidated.contains(kLocale))
        return;
    QDBusMessage get = QDBusMessage::createMethodCall(kService, kPath, kProperties, QStringLiteral("Get"));
    get << QString(kInterface) << QString(kLocale);
    // Blocks the event loop's thread for up to 5 seconds. If the call fails, the observer is not
    // told of this change.
    const QDBusReply<QDBusVariant> reply = m_bus.call(get, QDBus::Block, 5000);
    if (reply.isValid())
        m_observer(reply.value().variant().toStringList());
}

} // namespace session
} // namespace platform
