#pragma once

#include "updater/UpdateRecords.h"

#include <QFinalState>
#include <QState>
#include <QStateMachine>
#include <QTimer>
#include <QVariantList>

namespace updater {

// The update state chart. Everything reaches it as one of its event
// signals; it answers each state it enters with event_changedToState(name),
// sent from the event loop once the step is over, so whoever acts on a state
// acts on a settled machine.
class SMClass_UpdaterFSM : public QStateMachine {
    Q_OBJECT
    Q_PROPERTY(QString errorMsg READ errorMsg WRITE set_errorMsg NOTIFY errorMsg_changed)
    Q_PROPERTY(updater::UpdateInfo newUpdateInfo READ newUpdateInfo WRITE set_newUpdateInfo NOTIFY
            newUpdateInfo_changed)
public:
    explicit SMClass_UpdaterFSM(QObject* parent);

    void setupStateMachine();

    QString errorMsg() const { return m_errorMsg; }
    UpdateInfo newUpdateInfo() const { return m_newUpdateInfo; }

signals:
    void event_shutDown();
    void event_changedToState(const QString& state);
    void event_noNewUpdate();
    void event_newUpdate(const updater::UpdateInfo& info);
    void event_error(const QString& message);
    void event_trigger();
    void event_continue();
    void event_installationDone();
    void event_resumeDownload();
    void event_requireRestart();
    void event_installLater();
    void event_downloadFinished(const updater::UpdateInfo& info);
    void event_pauseDownload();
    void event_foundCompleteDownload();
    void event_noCompleteDownload();
    void errorMsg_changed(const QString& value);
    void newUpdateInfo_changed(const updater::UpdateInfo& value);

public slots:
    void set_errorMsg(const QString& value);
    void set_newUpdateInfo(const updater::UpdateInfo& value);

protected:
    void beginSelectTransitions(QEvent* event) override;

private:
    void report(const QString& state);
    void takeUpdateInfoFromEvent();
    void takeErrorFromEvent();

    QState* m_active = nullptr;
    QState* m_checkingForUpdate = nullptr;
    QState* m_upToDate = nullptr;
    QState* m_updateAvailableForDownload = nullptr;
    QState* m_installing = nullptr;
    QState* m_downloadPaused = nullptr;
    QState* m_updateReadyToInstall = nullptr;
    QState* m_error = nullptr;
    QState* m_downloading = nullptr;
    QState* m_start = nullptr;
    QState* m_shuttingDown = nullptr;
    QFinalState* m_restartNecessary = nullptr;
    QString m_errorMsg;
    UpdateInfo m_newUpdateInfo;
    QVariantList m_eventArguments;
    QString m_machineName;
};

// A report waiting for the event loop: a single-shot timer that emits one
// signal event of its machine, then deletes itself.
class SCC_EventSender : public QTimer {
    Q_OBJECT
public:
    SCC_EventSender(QStateMachine* machine, int delay, QStateMachine::SignalEvent* event);
    ~SCC_EventSender() override;

public slots:
    void cancel();
    void send();

private:
    QStateMachine* m_machine;
    QStateMachine::SignalEvent* m_event;
};

} // namespace updater
