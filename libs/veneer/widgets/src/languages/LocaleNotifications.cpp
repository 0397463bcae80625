#include "veneer/LocaleNotifications.h"
#include "veneer/SystemLanguage.h"

#include "session/LocaleChangeSource.h"
#include "veneer/SessionLocale.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QEvent>
#include <QPointer>
#include <QThread>
#include <QVector>
#include <QWidget>

#include <memory>

namespace mac {

namespace {

struct Observers {
    bool started = false;
    QString lastSeen;
    // A window's observer goes with the window; the guard covers a window
    // destroyed while a change is being delivered.
    QVector<QPointer<QWidget>> windows;
    std::unique_ptr<platform::session::LocaleChangeSource> session;
    QString sessionBusAddress;
};

Observers& observers()
{
    static Observers instance;
    return instance;
}

void deliverLocaleChange()
{
    Observers& state = observers();
    for (const QPointer<QWidget>& window : state.windows) {
        // A window that is gone must not take the change from the others.
        if (!window)
            continue;
        const QString preference = getMacUserLanguage();
        if (preference == state.lastSeen)
            continue;
        QEvent event(QEvent::LocaleChange);
        QCoreApplication::sendEvent(window.data(), &event);
        state.lastSeen = preference;
    }
}

} // namespace

void registerForNotifications(QWidget* window)
{
    Observers& state = observers();
    if (!state.started) {
        state.lastSeen = getMacUserLanguage();
        state.started = true;
    }
    // The session announces its locale changes through localed; a system bus
    // that went away, or another one named since, is connected to again.
    const QString address = qEnvironmentVariable("DBUS_SYSTEM_BUS_ADDRESS");
    if (!state.session || !state.session->isListening() || address != state.sessionBusAddress) {
        state.sessionBusAddress = address;
        static int connections = 0;
        const QString name = QStringLiteral("quillpad-locale-%1").arg(++connections);
        // By its address: the bus library reads the environment only once.
        state.session = std::make_unique<platform::session::LocaleChangeSource>(address.isEmpty()
                ? QDBusConnection::connectToBus(QDBusConnection::SystemBus, name)
                : QDBusConnection::connectToBus(address, name));
        state.session->start([](const QStringList& locale) {
            detail::setSessionLocale(locale);
            deliverLocaleChange();
        });
    }
    if (window == nullptr || state.windows.contains(window))
        return;
    state.windows.push_back(QPointer<QWidget>(window));
    QObject::connect(window, &QObject::destroyed, [window] {
        observers().windows.removeAll(QPointer<QWidget>());
        observers().windows.removeAll(window);
    });
}

void notifyCurrentLocaleChanged()
{
    QCoreApplication* application = QCoreApplication::instance();
    if (application == nullptr)
        return;
    if (QThread::currentThread() == application->thread())
        deliverLocaleChange();
    else
        QMetaObject::invokeMethod(application, &deliverLocaleChange, Qt::QueuedConnection);
}

} // namespace mac
