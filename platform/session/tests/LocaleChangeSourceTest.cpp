// The locale changes of localed, sent on a private bus by a stand-in that
// owns localed's name, and by an impostor that does not.

#include "session/LocaleChangeSource.h"

#include "testsupport/Eventually.h"
#include "testsupport/PrivateBus.h"

#include <QDBusConnection>
#include <QDBusMessage>

#include <gtest/gtest.h>

namespace {

using platform::session::LocaleChangeSource;

// The arguments follow the order of the D-Bus standard signal: the interface whose properties
// changed, the new values by name, then the names of properties announced without a value.
QDBusMessage propertiesChanged(const QVariantMap& changed, const QStringList& invalidated = {})
{
    QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/locale1"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("PropertiesChanged"));
    signal << QStringLiteral("org.freedesktop.locale1") << changed << invalidated;
    return signal;
}

TEST(LocaleChangeSource, ReportsTheLocaleThatLocaledAnnouncesAndNothingFromOthers)
{
    if (const QString missing = testsupport::PrivateBus::missingTools(); !missing.isEmpty())
        GTEST_SKIP() << missing.toStdString();
    testsupport::PrivateBus bus;
    ASSERT_TRUE(bus.start()) << bus.errorString().toStdString();
    // Two separately named connections get their own unique names on the bus, so the sender is
    // what sets the two apart: path, interface and member of their signals are the same.
    QDBusConnection localed = QDBusConnection::connectToBus(bus.address(), QStringLiteral("localed"));
    QDBusConnection impostor = QDBusConnection::connectToBus(bus.address(), QStringLiteral("impostor"));
    ASSERT_TRUE(localed.registerService(QStringLiteral("org.freedesktop.locale1")));

    LocaleChangeSource source(bus.connection());
    QList<QStringList> seen;
    ASSERT_TRUE(source.start([&](const QStringList& locale) { seen << locale; }));

    impostor.send(
        propertiesChanged({{QStringLiteral("Locale"), QStringList{QStringLiteral("LANG=fr_FR.UTF-8")}}}));
    // Sent by the right owner but without "Locale", so it must not reach the observer either.
    localed.send(propertiesChanged({{QStringLiteral("X11Layout"), QStringLiteral("de")}}));
    localed.send(propertiesChanged({{QStringLiteral("Locale"),
        QStringList{QStringLiteral("LANG=de_DE.UTF-8"), QStringLiteral("LANGUAGE=de")}}}));
    // Messages of one sender arrive in the order sent, so once the German locale is seen, the
    // X11Layout signal before it has been handled too and the exact comparison covers it.
    ASSERT_TRUE(testsupport::eventually([&] { return !seen.isEmpty(); }));
    EXPECT_EQ(
        seen, QList<QStringList>({{QStringLiteral("LANG=de_DE.UTF-8"), QStringLiteral("LANGUAGE=de")}}));
    QDBusConnection::disconnectFromBus(QStringLiteral("localed"));
    QDBusConnection::disconnectFromBus(QStringLiteral("impostor"));
}

} // namespace
