#pragma once

#include "session/SessionEventSource.h"

#include <QDBusConnection>
#include <QObject>
#include <QString>

#include <memory>

class QDBusMessage;
class QDBusVariant;

namespace platform {
namespace session {

// Session and power events from systemd-logind on the system bus:
// - PrepareForSleep(true) of the manager reports Suspend, PrepareForSleep(false)
//   reports Resume. While started, the source holds a "delay" sleep inhibitor
//   so that the system waits until the observer was told; the inhibitor is
//   released right after the Suspend report and taken again on wake.
// - Lock and Unlock of the session report Lock and Unlock.
// - The session's Active property reports LogOn when it turns true and LogOff
//   when it turns false (user switching).
// Reports arrive on the thread of the source's event loop.
class LogindSessionSource : public QObject, public SessionEventSource {
    Q_OBJECT
public:
    // `sessionId` names the logind session to follow; empty means the one of
    // this process (XDG_SESSION_ID, or logind's "auto").
    explicit LogindSessionSource(
        QDBusConnection bus = QDBusConnection::systemBus(), QString sessionId = QString());
    ~LogindSessionSource() override;

    bool start(Observer observer) override;
    void stop() override;
    bool isStarted() const override { return m_started; }
    QString errorString() const override { return m_error; }

    // Whether a sleep inhibitor is held now.
    bool holdsSleepInhibitor() const;

private Q_SLOTS:
    void onPrepareForSleep(bool sleeping);
    void onLock();
    void onUnlock();
    void onPropertiesChanged(
        const QString& interface, const QVariantMap& changed, const QStringList& invalidated);

private:
    bool takeSleepInhibitor();
    void releaseSleepInhibitor();
    void report(ESessionEvent event);
    void disconnectAll();
    bool readActive(bool& active);

    QDBusConnection m_bus;
    QString m_sessionId;
    QString m_sessionPath;
    Observer m_observer;
    bool m_started = false;
    bool m_active = false;
    QString m_error;
    struct Inhibitor;
    std::unique_ptr<Inhibitor> m_inhibitor;
};

} // namespace session
} // namespace platform
