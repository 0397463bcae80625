/*
 * Turns logind's D-Bus signals into session events for one observer and holds a sleep inhibitor
 * while it is started. start() resolves the session's object path, subscribes, reads the Active
 * state and takes the inhibitor; stop() undoes the subscriptions and the inhibitor. The slots all
 * go through report(). m_active remembers the last known state so that only real changes are
 * reported, and m_error keeps the latest failure for errorString().
 */
#include "session/LogindSessionSource.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDBusUnixFileDescriptor>
#include <QDBusVariant>
#include <QDebug>

#include <utility>

namespace platform {
namespace session {

namespace {

const QString kService = QStringLiteral("org.freedesktop.login1");
const QString kManagerPath = QStringLiteral("/org/freedesktop/login1");
const QString kManagerInterface = QStringLiteral("org.freedesktop.login1.Manager");
const QString kSessionInterface = QStringLiteral("org.freedesktop.login1.Session");
const QString kPropertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
const int kCallTimeoutMs = 5000;

QString ownSessionId()
{
    const QString id = qEnvironmentVariable("XDG_SESSION_ID");
    return id.isEmpty() ? QStringLiteral("auto") : id;
}

} // namespace

// The file descriptor logind hands out for an inhibitor: the inhibitor lasts
// as long as the descriptor is open.
struct LogindSessionSource::Inhibitor {
    // Closes its copy of the descriptor on destruction, so resetting m_inhibitor is all it takes
    // to let logind go on.
    QDBusUnixFileDescriptor descriptor;
};

// The session id is settled once, here; a later change of the environment has no effect.
LogindSessionSource::LogindSessionSource(QDBusConnection bus, QString sessionId)
    : m_bus(std::move(bus))
    , m_sessionId(sessionId.isEmpty() ? ownSessionId() : std::move(sessionId))
{
}

LogindSessionSource::~LogindSessionSource()
{
    stop();
}

// A failed start leaves the source stopped, with no observer and no subscriptions, so it can be
// tried again.
bool LogindSessionSource::start(Observer observer)
{
    if (!observer) {
        m_error = QStringLiteral("no observer given");
        return false;
    }
    // A running source only swaps its observer; the session path, the subscriptions and the
    // inhibitor stay as they are.
    if (m_started) {
        m_observer = std::move(observer);
        return true;
    }
    if (!m_bus.isConnected()) {
        m_error = QStringLiteral("the system bus is not reachable: ") + m_bus.lastError().message();
        return false;
    }

    QDBusMessage call = QDBusMessage::createMethodCall(
        kService, kManagerPath, kManagerInterface, QStringLiteral("GetSession"));
    call << m_sessionId;
    // The session's signals and properties belong to an object whose path only logind can tell, so
    // this call has to precede the subscriptions.
    const QDBusReply<QDBusObjectPath> session = m_bus.call(call, QDBus::Block, kCallTimeoutMs);
    if (!session.isValid()) {
        m_error = QStringLiteral("logind does not know session \"%1\": %2")
                      .arg(m_sessionId, session.error().message());
        return false;
    }
    m_sessionPath = session.value().path();

    // The chain stops at the first subscription that fails. disconnectAll() then goes through all
    // four, and disconnecting one that was never made does nothing.
    const bool connected = m_bus.connect(kService, kManagerPath, kManagerInterface,
                               QStringLiteral("PrepareForSleep"), this, SLOT(onPrepareForSleep(bool)))
        && m_bus.connect(
            kService, m_sessionPath, kSessionInterface, QStringLiteral("Lock"), this, SLOT(onLock()))
        && m_bus.connect(
            kService, m_sessionPath, kSessionInterface, QStringLiteral("Unlock"), this, SLOT(onUnlock()))
        && m_bus.connect(kService, m_sessionPath, kPropertiesInterface, QStringLiteral("PropertiesChanged"),
            this, SLOT(onPropertiesChanged(QString, QVariantMap, QStringList)));
    if (!connected) {
        m_error = QStringLiteral("cannot subscribe to logind's signals: ") + m_bus.lastError().message();
        disconnectAll();
        return false;
    }
    // Read after subscribing, so that a change in between still arrives as a signal and is
    // compared with this value. The initial state is only stored: a session that is already active
    // gives no LogOn.
    if (!readActive(m_active)) {
        m_error = QStringLiteral("cannot read the state of session \"%1\"").arg(m_sessionId);
        disconnectAll();
        return false;
    }
    // Without the inhibitor the system may sleep before the scanner was
    // stopped, which is worth a warning but not a reason to report nothing.
    if (!takeSleepInhibitor())
        qWarning() << "Sleep is not delayed for the scanner:" << m_error;

    // Set only once everything else is in place; until then report() finds no observer and stays
    // silent.
    m_observer = std::move(observer);
    m_started = true;
    // Also drops the text of a failed inhibitor, so errorString() is empty after a successful
    // start.
    m_error.clear();
    return true;
}

// Does nothing on a stopped source, so the destructor can call it in any state.
void LogindSessionSource::stop()
{
    if (!m_started)
        return;
    disconnectAll();
    releaseSleepInhibitor();
    m_observer = nullptr;
    m_started = false;
}

bool LogindSessionSource::holdsSleepInhibitor() const
{
    return m_inhibitor && m_inhibitor->descriptor.isValid();
}

void LogindSessionSource::onPrepareForSleep(bool sleeping)
{
    if (sleeping) {
        // The observer runs inside report(), so the inhibitor is let go only after it has
        // returned. In the opposite order the system could sleep while the scanner is still being
        // stopped. logind waits for a limited time only, so the observer must not take long.
        report(ESessionEvent_Suspend);
        releaseSleepInhibitor();
    } else {
        // Taken before the report, so that the next sleep is already delayed while the observer
        // works. If the observer calls stop(), the new inhibitor is released with the rest; taken
        // afterwards, it would stay with a stopped source.
        if (!takeSleepInhibitor())
            qWarning() << "Sleep is not delayed for the scanner:" << m_error;
        report(ESessionEvent_Resume);
    }
}

void LogindSessionSource::onLock()
{
    report(ESessionEvent_Lock);
}

void LogindSessionSource::onUnlock()
{
    report(ESessionEvent_Unlock);
}

void LogindSessionSource::onPropertiesChanged(
    const QString& interface, const QVariantMap& changed, const QStringList& invalidated)
{
    if (interface != kSessionInterface)
        return;
    // Takes the value from the signal, or reads it again when Active is only listed as
    // invalidated. If neither yields a value, m_active stays and nothing is reported.
    bool active = m_active;
    const auto value = changed.constFind(QStringLiteral("Active"));
    if (value != changed.constEnd())
        active = value->toBool();
    else if (!invalidated.contains(QStringLiteral("Active")) || !readActive(active))
        return;
    // Drops repeats: with m_active true, a first Active=false reports LogOff and a second one
    // reports nothing.
    if (active == m_active)
        return;
    m_active = active;
    report(active ? ESessionEvent_LogOn : ESessionEvent_LogOff);
}

bool LogindSessionSource::takeSleepInhibitor()
{
    // At most one inhibitor is held, so a repeated wake signal does not take another.
    if (holdsSleepInhibitor())
        return true;
    QDBusMessage call = QDBusMessage::createMethodCall(
        kService, kManagerPath, kManagerInterface, QStringLiteral("Inhibit"));
    // The arguments are what is inhibited, who asks, why, and the mode. "delay" only postpones
    // sleep for a while, whereas "block" would prevent it.
    call << QStringLiteral("sleep") << QStringLiteral("Quillpad")
         << QStringLiteral("Stopping the scanner before sleep") << QStringLiteral("delay");
    const QDBusReply<QDBusUnixFileDescriptor> reply = m_bus.call(call, QDBus::Block, kCallTimeoutMs);
    // The descriptor is checked as well as the reply, since a call that succeeded without a usable
    // one would delay nothing.
    if (!reply.isValid() || !reply.value().isValid()) {
        m_error = QStringLiteral("logind refused the sleep inhibitor: ") + reply.error().message();
        return false;
    }
    m_inhibitor = std::make_unique<Inhibitor>();
    m_inhibitor->descriptor = reply.value();
    return true;
}

void LogindSessionSource::releaseSleepInhibitor()
{
    m_inhibitor.reset();
}

void LogindSessionSource::report(ESessionEvent event)
{
    // Calls a copy, because the observer may call stop() or start() on this source, which would
    // otherwise clear or replace the function while it is running. An empty observer drops the
    // event.
    if (Observer observer = m_observer)
        observer(event);
}

// The arguments must match those used in start(), or QtDBus does not find the subscription to
// remove.
void LogindSessionSource::disconnectAll()
{
    m_bus.disconnect(kService, kManagerPath, kManagerInterface, QStringLiteral("PrepareForSleep"), this,
        SLOT(onPrepareForSleep(bool)));
    // Without a path no session has been resolved, so there are no session signals to disconnect.
    if (m_sessionPath.isEmpty())
        return;
    m_bus.disconnect(
        kService, m_sessionPath, kSessionInterface, QStringLiteral("Lock"), this, SLOT(onLock()));
    m_bus.disconnect(
        kService, m_sessionPath, kSessionInterface, QStringLiteral("Unlock"), this, SLOT(onUnlock()));
    m_bus.disconnect(kService, m_sessionPath, kPropertiesInterface, QStringLiteral("PropertiesChanged"), this,
        SLOT(onPropertiesChanged(QString, QVariantMap, QStringList)));
}

// Needs m_sessionPath to be set. On failure `active` keeps the caller's value, and `m_error` is
// left for the caller to fill.
bool LogindSessionSource::readActive(bool& active)
{
    QDBusMessage call = QDBusMessage::createMethodCall(
        kService, m_sessionPath, kPropertiesInterface, QStringLiteral("Get"));
    call << kSessionInterface << QStringLiteral("Active");
    const QDBusReply<QDBusVariant> reply = m_bus.call(call, QDBus::Block, kCallTimeoutMs);
    if (!reply.isValid())
        return false;
    active = reply.value().variant().toBool();
    return true;
}

} // namespace session
} // namespace platform
