#include "../EnvironmentVariables.h"
#include "veneer/LocaleNotifications.h"
#include "veneer/SystemLanguage.h"

#include <gtest/gtest.h>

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
TEST(LocaleNotifications, OnlyAChangeOfThePreferredLanguageReachesTheWindow)
{
    EnvironmentVariables environment;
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
}
