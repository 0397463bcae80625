#include "veneer/LocaleNotifications.h"
#include "veneer/SystemLanguage.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QThread>
#include <QVector>
#include <QWidget>

namespace mac {

namespace {

struct Observers {
    bool started = false;
    QString lastSeen;
    // Guarded pointers: an observer is never removed, and a window may go
    // away long before the program ends.
    QVector<QPointer<QWidget>> windows;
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
    state.windows.push_back(QPointer<QWidget>(window));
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
