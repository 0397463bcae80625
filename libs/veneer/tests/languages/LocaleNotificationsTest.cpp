#include "veneer/LocaleNotifications.h"
#include "../EnvironmentVariables.h"
#include "veneer/SystemLanguage.h"

#include "testsupport/Eventually.h"
#include "testsupport/PrivateBus.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusMessage>

#include <QCoreApplication>
#include <QEvent>
#include <QThread>
#include <QWidget>

#include <memory>

namespace {

class LocaleWindow : public QWidget {
public:
    int localeChanges = 0;

protected:
    void changeEvent(QEvent* event) override
    {
        if (event->type() == QEvent::LocaleChange)
            ++localeChanges;
        QWidget::changeEvent(event);
    }
};

} // namespace

// The observers share one static state, so the whole sequence is one test.
// The session's own announcements come from localed on a private system bus,
// which must be there before the first window registers.
TEST(LocaleNotifications, OnlyAChangeOfThePreferredLanguageReachesTheWindow)
{
    if (const QString missing = testsupport::PrivateBus::missingTools(); !missing.isEmpty())
        GTEST_SKIP() << missing.toStdString();
    testsupport::PrivateBus bus;
    ASSERT_TRUE(bus.start()) << bus.errorString().toStdString();
    EnvironmentVariables environment;
    environment.set("DBUS_SYSTEM_BUS_ADDRESS", bus.address().toStdString());
    environment.setLocale(std::nullopt, "de_DE.UTF-8");
    auto gone = std::make_unique<LocaleWindow>();
    LocaleWindow first;
    LocaleWindow second;
    mac::registerForNotifications(gone.get());
    mac::registerForNotifications(&first);
    mac::registerForNotifications(&second);
    gone.reset();

    mac::notifyCurrentLocaleChanged(); // nothing changed
    EXPECT_EQ(first.localeChanges, 0);

    environment.set("LC_MESSAGES", "de_DE.ISO-8859-1"); // same language, other encoding
    mac::notifyCurrentLocaleChanged();
    EXPECT_EQ(first.localeChanges, 0);

    // A destroyed window is skipped; the first live one takes the change.
    environment.setLocale("fr_FR", "de_DE.UTF-8");
    mac::notifyCurrentLocaleChanged();
    EXPECT_EQ(first.localeChanges, 1);
    EXPECT_EQ(second.localeChanges, 0);
    mac::notifyCurrentLocaleChanged();
    EXPECT_EQ(first.localeChanges, 1);

    // From another thread the event arrives on the user-interface thread.
    environment.setLocale("it_IT", "de_DE.UTF-8");
    QThread* notifier = QThread::create([] { mac::notifyCurrentLocaleChanged(); });
    notifier->start();
    notifier->wait();
    delete notifier;
    EXPECT_EQ(first.localeChanges, 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(first.localeChanges, 2);

    // The session announces a new locale: it stands for the environment
    // from then on, and a window that is gone no longer takes part.
    QDBusConnection localed = QDBusConnection::connectToBus(bus.address(), QStringLiteral("localed"));
    ASSERT_TRUE(localed.registerService(QStringLiteral("org.freedesktop.locale1")));
    const auto announce = [&](const QStringList& locale) {
        QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/locale1"),
            QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("PropertiesChanged"));
        signal << QStringLiteral("org.freedesktop.locale1") << QVariantMap{{QStringLiteral("Locale"), locale}}
               << QStringList();
        localed.send(signal);
    };
    auto third = std::make_unique<LocaleWindow>();
    mac::registerForNotifications(third.get());
    mac::registerForNotifications(third.get()); // once is enough
    announce({QStringLiteral("LANG=zh_TW.UTF-8")});
    ASSERT_TRUE(testsupport::eventually([&] { return first.localeChanges == 3; }));
    EXPECT_EQ(mac::getMacUserLanguage(), QStringLiteral("zh-hant"));
    EXPECT_EQ(mac::getDefaultOcrLanguage(), QStringLiteral("ChineseTaiwan"));
    third.reset();
    announce({QStringLiteral("LANG=de_DE.UTF-8"), QStringLiteral("LANGUAGE=fr_FR:de")});
    ASSERT_TRUE(testsupport::eventually([&] { return first.localeChanges == 4; }));
    EXPECT_EQ(mac::getMacUserLanguage(), QStringLiteral("fr-fr"));
    EXPECT_EQ(second.localeChanges, 0);
    QDBusConnection::disconnectFromBus(QStringLiteral("localed"));
}
