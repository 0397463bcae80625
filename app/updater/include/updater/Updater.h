#pragma once

#include "updater/UpdateRecords.h"
#include "updater/UpdaterEnums.h"

#include <QList>
#include <QMetaType>
#include <QObject>
#include <QPointer>
#include <QString>

class QThread;

namespace updater {

class AbstractDownloader;
class AbstractInstaller;
class AbstractRequester;
class SMClass_UpdaterFSM;

// What the front learns with every state report and progress step.
struct StateInfo {
    Enums::UpdaterState state = Enums::Undefined;
    QString installedVersion;
    QString newVersion;
    QString message;
    QString releaseNotes;
    int totalSize = 0; // MiB
    int progress = 0;
};

// The update cycle: the state machine decides what comes next, the core does
// the work of each state once the machine reports it, turns the workers'
// answers into machine events and tells the front through StateInfo. The
// core, its machine and its handlers live on the main thread; each worker
// lives on a thread of its own.
class Updater : public QObject {
    Q_OBJECT
public:
    // Starts with the simulated workers (tests, diagnostics); the front
    // replaces them before it starts the machine.
    Updater();
    ~Updater() override;

    // False, and nothing changes, for a null worker or a running machine.
    bool setRequester(AbstractRequester* requester);
    bool setDownloader(AbstractDownloader* downloader);
    bool setInstaller(AbstractInstaller* installer);
    bool isRunning() const;

    void initialize(const ComponentInfoList& components, const ComponentSystemInfo& systemInfo,
        const QString& serverUrl, const QString& downloadDir, const QString& tempDir,
        bool enableStartUpInstall, bool forceUpdate);
    void setComponents(const ComponentInfoList& components, const ComponentSystemInfo& systemInfo);
    void setAskFlags(bool askForDownload, bool askForInstall);

    // For tests and the front's diagnostics.
    const UpdateInfo& updateInfo() const { return m_updateInfo; }
    const StateInfo& currentStateInfo() const { return m_stateInfo; }
    SMClass_UpdaterFSM* stateMachine() const { return m_stateMachine; }
    bool startUpInstall() const { return m_startUpInstall; }

signals:
    void changedState(const updater::StateInfo& info);
    void showDialog();
    void notifyUser();
    void triggerCheckForUpdate();
    void pauseDownloads();
    void resumeDownloads();
    void cancelDownloads();
    void shutDown();
    void waitingForUserOk();
    void userIsOk();
    void checkForUpdate(const updater::UpdateInfo& info, bool fakeUpdate);
    void startDownloads(const updater::UpdateInfo& info);
    void startInstallation(const updater::UpdateInfo& info);
    void startWithoutCheck();
    void signal_noNewUpdate();
    void signal_newUpdate();
    void signal_foundCompleteDownload();
    void signal_noCompleteDownload();
    void signal_restartRequired();
    void signal_installationDone();
    void signal_error();
    void installLater();
    // The fake-update request has gone out: the front clears its pending check.
    void fakeUpdateSent();

public slots:
    void fsmStart();
    void fakeUpdate(const QString& brandIdentifier, bool send);
    void fsmStop();
    void reinitialize(const updater::ComponentInfoList& components, const QString& newServer = QString(),
        const QString& downloadDir = QString(), const QString& tempDir = QString(),
        bool enableStartUpInstall = false, bool forceUpdate = false);
    void stateInfo() { }

private slots:
    void slot_changedToState(const QString& name);
    void progress(int value);

private:
    void startOver();
    void state_Start();
    void state_CheckingForUpdate();
    void state_UpToDate();
    void state_Error();
    void state_UpdateAvailableForDownload();
    void state_Downloading(Enums::UpdaterState previousState);
    void state_DownloadPaused();
    void state_UpdateReadyToInstall();
    void state_Installing();
    void state_RestartNecessary();

    void fillStateInfo(Enums::UpdaterState state);
    template <typename Worker> void release(Worker*& worker, QThread*& thread);
    bool mayReplace(QObject* worker) const;
    QThread* startThread(QObject* worker);

    SMClass_UpdaterFSM* m_stateMachine;
    StateInfo m_stateInfo;
    AbstractRequester* m_requester = nullptr;
    AbstractDownloader* m_downloader = nullptr;
    AbstractInstaller* m_installer = nullptr;
    QThread* m_requesterThread = nullptr;
    QThread* m_downloaderThread = nullptr;
    QThread* m_installerThread = nullptr;
    // Threads whose worker was released: they end and delete themselves,
    // or the destructor waits for them and deletes them.
    QList<QPointer<QThread>> m_retiredThreads;
    UpdateInfo m_updateInfo;
    bool m_askForDownload = false;
    bool m_askForInstall = true;
    bool m_startUpInstall = false;
    bool m_forceUpdate = false;
};

// "001.002.002.075" → "1.2.2": every part but the last, without leading zeros.
QString installedVersionOf(const QString& applicationVersion);

} // namespace updater

Q_DECLARE_METATYPE(updater::StateInfo)
