/*
 * Passes session changes from an event source on to Qt objects as posted events. The constructor
 * starts the source at once, its callback leads to handle, and handle looks up the table row, logs
 * it and posts one new event to each receiver.
 */
#include "shell/session/SystemNotificationHelper.h"

#include "services/session/SessionEventPoster.h"
#include "session/LogindSessionSource.h"
#include "shell/session/SessionNotificationTable.h"
#include "veneer/Logger.h"

#include <QCoreApplication>

#include <log4cplus/loggingmacros.h>

#include <utility>

using platform::session::ESessionEvent;

namespace {

log4cplus::Logger& logger()
{
    static log4cplus::Logger instance = Logging::Secret::getLogger("Ui.Demo");
    return instance;
}

} // namespace

SystemNotificationHelper::SystemNotificationHelper()
    : SystemNotificationHelper(std::make_unique<platform::session::LogindSessionSource>())
{
}

// An empty receivers function falls back to the top-level widgets. A null source is allowed and
// leaves the helper observing nothing.
SystemNotificationHelper::SystemNotificationHelper(
    std::unique_ptr<platform::session::SessionEventSource> source, Receivers receivers)
    : m_source(std::move(source))
    , m_receivers(
          receivers ? std::move(receivers) : Receivers(&pb_utilities::SessionEventPoster::topLevelWidgets))
{
    start();
}

SystemNotificationHelper::~SystemNotificationHelper()
{
    // The source's callback holds a bare this pointer, so it is stopped before the members go.
    if (m_source && m_source->isStarted())
        m_source->stop();
}

void SystemNotificationHelper::start()
{
    if (!m_source)
        return;
    // A failed start is only logged; the program runs on without session events, and isObserving
    // tells callers so.
    if (!m_source->start([this](ESessionEvent event) { handle(event); }))
        LOG4CPLUS_WARN(logger(),
            "Screen lock, user switching, sleep and wake are not followed: " << Logging::qstring2tstring(
                m_source->errorString()));
}

bool SystemNotificationHelper::isObserving() const
{
    return m_source && m_source->isStarted();
}

void SystemNotificationHelper::handle(ESessionEvent event) const
{
    const shell::SessionNotification* row = shell::findSessionNotification(event);
    // Events without a table row are dropped without a log line.
    if (!row)
        return;
    LOG4CPLUS_INFO(logger(), row->logLine);
    // The list as it stands now; Qt owns each posted event and deletes it
    // after delivery, so every window gets one of its own.
    for (QObject* receiver : m_receivers())
        QCoreApplication::postEvent(receiver, row->makeEvent(), row->priority);
}
