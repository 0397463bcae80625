#include "services/session/SessionEventPoster.h"

#include "services/session/SessionEvents.h"

#include <QApplication>
#include <QDebug>
#include <QWidget>

#include <utility>

namespace pb_utilities {

using platform::session::ESessionEvent;

namespace {

QEvent* makeEvent(ESessionEvent event)
{
    switch (event) {
    case platform::session::ESessionEvent_LogOn:
        return new LogOnEvent;
    case platform::session::ESessionEvent_LogOff:
        return new LogOffEvent;
    case platform::session::ESessionEvent_Lock:
        return new SessionLockEvent;
    case platform::session::ESessionEvent_Unlock:
        return new SessionUnlockEvent;
    case platform::session::ESessionEvent_Suspend:
        return new SuspendEvent;
    case platform::session::ESessionEvent_Resume:
        return new ResumeEvent;
    }
    return nullptr;
}

} // namespace

SessionEventPoster::SessionEventPoster(platform::session::SessionEventSource& source, Receivers receivers)
    : m_source(source)
    , m_receivers(receivers ? std::move(receivers) : Receivers(&SessionEventPoster::topLevelWidgets))
{
}

SessionEventPoster::~SessionEventPoster()
{
    stop();
}

bool SessionEventPoster::start()
{
    if (m_source.start([this](ESessionEvent event) { post(event); }))
        return true;
    qWarning() << "Session and power changes are not followed:" << m_source.errorString();
    return false;
}

void SessionEventPoster::stop()
{
    if (m_source.isStarted())
        m_source.stop();
}

void SessionEventPoster::post(ESessionEvent event) const
{
    const int priority
        = event == platform::session::ESessionEvent_Suspend ? Qt::HighEventPriority : Qt::NormalEventPriority;
    for (QObject* receiver : m_receivers()) {
        // Qt owns and deletes each event after delivery, so every receiver
        // gets an event of its own.
        if (QEvent* posted = makeEvent(event))
            QCoreApplication::postEvent(receiver, posted, priority);
    }
}

QList<QObject*> SessionEventPoster::topLevelWidgets()
{
    QList<QObject*> receivers;
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return receivers;
    for (QWidget* widget : QApplication::topLevelWidgets())
        receivers.append(widget);
    return receivers;
}

} // namespace pb_utilities
