#include "updater/Updater.h"

#include "UpdaterLog.h"
#include "updater/DummyWorkers.h"
#include "updater/UpdaterFSM.h"
#include "updater/WorkerInterfaces.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QPointer>
#include <QTextStream>
#include <QThread>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace updater {

QString installedVersionOf(const QString& applicationVersion)
{
    const QStringList parts = applicationVersion.split(QLatin1Char('.'));
    QStringList numbers;
    for (int i = 0; i + 1 < parts.size(); ++i)
        numbers << QString::number(parts[i].toInt());
    return numbers.join(QLatin1Char('.'));
}

Updater::Updater()
    : m_stateMachine(new SMClass_UpdaterFSM(this))
{
    qRegisterMetaType<updater::StateInfo>("updater::StateInfo");
    qRegisterMetaType<updater::Enums::UpdaterState>("Enums::UpdaterState");
    m_stateMachine->setupStateMachine();

    using M = SMClass_UpdaterFSM;
    connect(m_stateMachine, &M::event_changedToState, this, &Updater::slot_changedToState);
    connect(this, &Updater::triggerCheckForUpdate, m_stateMachine, &M::event_trigger);
    connect(this, &Updater::startWithoutCheck, m_stateMachine, &M::event_noNewUpdate);
    connect(this, &Updater::userIsOk, m_stateMachine, &M::event_continue);
    connect(this, &Updater::shutDown, m_stateMachine, &M::event_shutDown);
    connect(this, &Updater::pauseDownloads, m_stateMachine, &M::event_pauseDownload);
    connect(this, &Updater::resumeDownloads, m_stateMachine, &M::event_resumeDownload);
    connect(this, &Updater::signal_foundCompleteDownload, m_stateMachine, &M::event_foundCompleteDownload);
    connect(this, &Updater::signal_noCompleteDownload, m_stateMachine, &M::event_noCompleteDownload);
    connect(this, &Updater::signal_restartRequired, m_stateMachine, &M::event_requireRestart);
    connect(this, &Updater::installLater, m_stateMachine, &M::event_installLater);

    setRequester(new DummyRequester(0));
    setDownloader(new DummyDownloader());
    setInstaller(new DummyInstaller());
}

Updater::~Updater()
{
    delete m_stateMachine;
    m_stateMachine = nullptr;
    release(m_requester, m_requesterThread);
    release(m_downloader, m_downloaderThread);
    release(m_installer, m_installerThread);
    // At the end every worker thread is waited for (a worker finishes the
    // call it is in, and its thread deletes it on the way out), so that no
    // worker outlives the core and no thread runs on into the program's
    // exit. A thread retired when its worker was replaced deletes itself
    // from the event loop; one the loop has not reached yet goes here.
    for (const QPointer<QThread>& thread : std::as_const(m_retiredThreads)) {
        if (thread && thread->wait(10000)) {
            thread->disconnect();
            delete thread.data();
        }
    }
}

template <typename Worker> void Updater::release(Worker*& worker, QThread*& thread)
{
    if (worker) {
        worker->disconnect();
        worker->deleteLater();
        worker = nullptr;
    }
    // Quit after the deletion is posted: a finishing thread still deletes
    // what was handed to deleteLater.
    if (thread) {
        thread->quit();
        m_retiredThreads.append(thread);
        thread = nullptr;
    }
}

bool Updater::mayReplace(QObject* worker) const
{
    if (!worker || isRunning()) {
        QLOG_WARN(updaterLog()) << "Cannot change component for a running updater.";
        return false;
    }
    return true;
}

QThread* Updater::startThread(QObject* worker)
{
    auto* thread = new QThread;
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    if (auto* installer = qobject_cast<AbstractInstaller*>(worker))
        installer->moveToThread(thread);
    else
        worker->moveToThread(thread);
    thread->start(QThread::InheritPriority);
    return thread;
}

bool Updater::setRequester(AbstractRequester* requester)
{
    if (!mayReplace(requester))
        return false;
    release(m_requester, m_requesterThread);
    m_requester = requester;
    connect(this, &Updater::checkForUpdate, requester, &AbstractRequester::checkForUpdate);
    connect(requester, &AbstractRequester::newUpdate, m_stateMachine, &SMClass_UpdaterFSM::event_newUpdate);
    connect(requester, &AbstractRequester::error, m_stateMachine, &SMClass_UpdaterFSM::event_error);
    connect(
        requester, &AbstractRequester::noNewUpdate, m_stateMachine, &SMClass_UpdaterFSM::event_noNewUpdate);
    m_requesterThread = startThread(requester);
    return true;
}

bool Updater::setDownloader(AbstractDownloader* downloader)
{
    if (!mayReplace(downloader))
        return false;
    release(m_downloader, m_downloaderThread);
    m_downloader = downloader;
    connect(this, &Updater::startDownloads, downloader, &AbstractDownloader::startDownloads);
    connect(this, &Updater::cancelDownloads, downloader, &AbstractDownloader::cancelDownloads);
    connect(this, &Updater::pauseDownloads, downloader, &AbstractDownloader::pauseDownloads);
    connect(this, &Updater::resumeDownloads, downloader, &AbstractDownloader::resumeDownloads);
    connect(downloader, &AbstractDownloader::progress, this, &Updater::progress);
    connect(downloader, &AbstractDownloader::error, m_stateMachine, &SMClass_UpdaterFSM::event_error);
    connect(downloader, &AbstractDownloader::downloadsFinished, m_stateMachine,
        &SMClass_UpdaterFSM::event_downloadFinished);
    m_downloaderThread = startThread(downloader);
    return true;
}

bool Updater::setInstaller(AbstractInstaller* installer)
{
    if (!mayReplace(installer))
        return false;
    release(m_installer, m_installerThread);
    m_installer = installer;
    connect(this, &Updater::startInstallation, installer, &AbstractInstaller::startInstallation);
    connect(installer, &AbstractInstaller::progress, this, &Updater::progress);
    connect(installer, &AbstractInstaller::error, m_stateMachine, &SMClass_UpdaterFSM::event_error);
    connect(installer, &AbstractInstaller::installationFinished, m_stateMachine,
        &SMClass_UpdaterFSM::event_installationDone);
    connect(installer, &AbstractInstaller::installationFinished, this, &Updater::signal_installationDone);
    m_installerThread = startThread(installer);
    return true;
}

bool Updater::isRunning() const
{
    return m_stateMachine && m_stateMachine->isRunning();
}

void Updater::initialize(const ComponentInfoList& components, const ComponentSystemInfo& systemInfo,
    const QString& serverUrl, const QString& downloadDir, const QString&, bool enableStartUpInstall,
    bool forceUpdate)
{
    m_startUpInstall = enableStartUpInstall;
    m_forceUpdate = forceUpdate;
    m_updateInfo.setCurrentVersion(components);
    m_updateInfo.setServerUrl(serverUrl);
    m_updateInfo.setDownloadDir(downloadDir);
    m_updateInfo.setSystemInfo(systemInfo);
    m_stateMachine->set_newUpdateInfo(m_updateInfo);
}

void Updater::setComponents(const ComponentInfoList& components, const ComponentSystemInfo& systemInfo)
{
    m_updateInfo.setCurrentVersion(components);
    m_updateInfo.setSystemInfo(systemInfo);
    m_stateMachine->set_newUpdateInfo(m_updateInfo);
}

void Updater::setAskFlags(bool askForDownload, bool askForInstall)
{
    m_askForDownload = askForDownload;
    m_askForInstall = askForInstall;
}

void Updater::fsmStart()
{
    // The front outlives the windows: when the program's parts are made
    // anew in the same process, its machine still runs from the first time
    // and must start over, or no answer ever comes.
    if (m_stateMachine->isRunning())
        startOver();
    else
        m_stateMachine->start();
}

void Updater::startOver()
{
    // A stop takes effect on the machine's next pass; start again once it has.
    auto* once = new QObject(this);
    connect(m_stateMachine, &QStateMachine::stopped, once, [this, once] {
        delete once;
        m_stateMachine->start();
    });
    m_stateMachine->stop();
}

void Updater::fsmStop()
{
    m_stateMachine->stop();
}

void Updater::reinitialize(const ComponentInfoList& components, const QString& newServer,
    const QString& downloadDir, const QString&, bool enableStartUpInstall, bool forceUpdate)
{
    const bool wasRunning = m_stateMachine->isRunning();
    m_startUpInstall = enableStartUpInstall;
    m_forceUpdate = forceUpdate;
    m_updateInfo.setCurrentVersion(components);
    m_updateInfo.setServerUrl(newServer);
    m_updateInfo.setDownloadDir(downloadDir);
    m_stateMachine->set_newUpdateInfo(m_updateInfo);
    if (wasRunning)
        startOver();
    else
        m_stateMachine->start();
}

void Updater::slot_changedToState(const QString& name)
{
    const Enums::UpdaterState previous = m_stateInfo.state;
    QLOG_INFO(updaterLog()) << "changedToState: " << name;
    const QString brandIdentifier = m_updateInfo.systemInfo().brandIdentifier();
    m_updateInfo = m_stateMachine->newUpdateInfo();
    m_updateInfo.systemInfo().setBrandIdentifier(brandIdentifier);
    const Enums::UpdaterState state = Enums::stateFromName(name);
    fillStateInfo(state);

    switch (state) {
    case Enums::Start:
        state_Start();
        break;
    case Enums::CheckingForUpdate:
        state_CheckingForUpdate();
        break;
    case Enums::Error:
        state_Error();
        break;
    case Enums::UpToDate:
        state_UpToDate();
        break;
    case Enums::UpdateAvailableForDownload:
        state_UpdateAvailableForDownload();
        break;
    case Enums::Downloading:
        state_Downloading(previous);
        break;
    case Enums::DownloadPaused:
        state_DownloadPaused();
        break;
    case Enums::UpdateReadyToInstall:
        state_UpdateReadyToInstall();
        break;
    case Enums::Installing:
        state_Installing();
        break;
    case Enums::RestartNecessary:
        state_RestartNecessary();
        break;
    default:
        break;
    }
    emit changedState(m_stateInfo);
}

void Updater::fillStateInfo(Enums::UpdaterState state)
{
    qint64 bytes = 0;
    QString newVersion;
    QString notes;
    for (const ComponentInfo& component : m_updateInfo.newUpdate()) {
        bytes += component.size();
        newVersion = component.version();
        notes += component.releaseNotes() + QStringLiteral("<br>");
    }
    m_stateInfo = StateInfo();
    m_stateInfo.state = state;
    m_stateInfo.installedVersion = installedVersionOf(m_updateInfo.systemInfo().b());
    m_stateInfo.newVersion = newVersion;
    m_stateInfo.message = QCoreApplication::translate("Updater", "New Update Available.");
    m_stateInfo.releaseNotes = notes;
    m_stateInfo.totalSize = int(bytes / 1048576);
    m_stateInfo.progress = 100;
}

void Updater::progress(int value)
{
    m_stateInfo.progress = value;
    emit changedState(m_stateInfo);
}

void Updater::state_Start()
{
    QLOG_DEBUG(updaterLog()) << "Starting up";
    const QString path
        = m_stateMachine->newUpdateInfo().downloadDir() + QLatin1Char('/') + UpdateInfo::COMPLETE_UPDATE_FILE;
    if (!QFile::exists(path)) {
        QLOG_DEBUG(updaterLog()) << "state_Start"
                                 << ": " << path << " does not exist";
        emit signal_noCompleteDownload();
        return;
    }
    QLOG_DEBUG(updaterLog()) << ": found " << path;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QLOG_INFO(updaterLog()) << "state_Start"
                                << ": "
                                << "cannot open " << path;
        emit signal_noCompleteDownload();
        return;
    }
    QXmlStreamReader reader(&file);
    UpdateInfo read;
    if (!read.fromXml(reader)) {
        QLOG_DEBUG(updaterLog()) << "state_Start"
                                 << ": "
                                 << "error while parsing " << path;
        emit signal_noCompleteDownload();
        return;
    }
    file.close();
    // Only a summary that was read makes this a start-up installation.
    m_startUpInstall = true;
    m_updateInfo.setNewUpdate(read.newUpdate());
    m_stateMachine->set_newUpdateInfo(m_updateInfo);
    emit signal_foundCompleteDownload();
}

void Updater::state_CheckingForUpdate()
{
    QLOG_DEBUG(updaterLog()) << "state_CheckingForUpdate"
                             << ": sending request";
    QLOG_DEBUG(updaterLog()) << m_updateInfo.toXml();
    emit checkForUpdate(m_updateInfo, false);
}

void Updater::state_UpToDate()
{
    QLOG_INFO(updaterLog()) << "state_UpToDate";
    emit signal_noNewUpdate();
}

void Updater::state_Error()
{
    m_stateInfo.message = m_stateMachine->errorMsg();
    emit signal_error();
}

void Updater::state_UpdateAvailableForDownload()
{
    if (m_forceUpdate)
        emit showDialog();
    m_updateInfo = m_stateMachine->newUpdateInfo();
    QLOG_DEBUG(updaterLog()) << "state_UpdateAvailableForDownload"
                             << ": got answer";
    QLOG_DEBUG(updaterLog()) << m_updateInfo.toXml();
    QFile file(m_updateInfo.downloadDir() + QLatin1Char('/') + UpdateInfo::NEW_UPDATE_FILE);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        QTextStream stream(&file);
        stream.setCodec("UTF-8");
        stream << m_updateInfo.toXml();
    }
    if (!m_askForDownload || m_forceUpdate)
        emit userIsOk();
    else
        emit waitingForUserOk();
}

void Updater::state_Downloading(Enums::UpdaterState previousState)
{
    if (previousState == Enums::DownloadPaused)
        emit resumeDownloads();
    else
        emit startDownloads(m_updateInfo);
}

void Updater::state_DownloadPaused()
{
    qDebug() << "Paused download!";
}

void Updater::state_UpdateReadyToInstall()
{
    m_updateInfo = m_stateMachine->newUpdateInfo();
    const QString folder = m_updateInfo.downloadDir() + QLatin1Char('/');
    const QString summary = folder + UpdateInfo::COMPLETE_UPDATE_FILE;
    QFile file(summary);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        QXmlStreamWriter writer(&file);
        writer.setCodec("UTF-8");
        writer.writeStartDocument();
        m_updateInfo.toXml(writer);
        writer.writeEndDocument();
        file.close();
        QLOG_DEBUG(updaterLog()) << "state_UpdateReadyToInstall"
                                 << "successfully wrote" << summary;
    } else {
        QLOG_DEBUG(updaterLog()) << "state_UpdateReadyToInstall"
                                 << "could not write" << summary;
    }
    const QString newUpdate = folder + UpdateInfo::NEW_UPDATE_FILE;
    if (QFile::remove(newUpdate))
        QLOG_DEBUG(updaterLog()) << "deleted" << newUpdate;
    else
        QLOG_WARN(updaterLog()) << "could not delete" << newUpdate;

    if (m_startUpInstall) {
        m_startUpInstall = false;
        QLOG_DEBUG(updaterLog()) << "state_UpdateReadyToInstall"
                                 << "m_startUpInstall==true";
        if (!m_askForInstall || m_forceUpdate) {
            QLOG_DEBUG(updaterLog()) << "state_UpdateReadyToInstall"
                                     << "m_askForInstall==false";
            emit userIsOk();
        } else {
            QLOG_DEBUG(updaterLog()) << "state_UpdateReadyToInstall"
                                     << "m_askForInstall==true";
            emit waitingForUserOk();
        }
        return;
    }
    QLOG_INFO(updaterLog()) << "emit signal_restartRequired()";
    emit signal_restartRequired();
}

void Updater::state_Installing()
{
    QLOG_INFO(updaterLog()) << "state_Installing"
                            << ":emit startInstallation(m_updateInfo);";
    m_startUpInstall = false;
    emit startInstallation(m_updateInfo);
}

void Updater::state_RestartNecessary()
{
    QString message;
    for (const ComponentInfo& component : m_updateInfo.currentVersion())
        message += QStringLiteral("%0 %1<br>").arg(component.name(), component.version());
    m_stateInfo.message = message;
}

void Updater::fakeUpdate(const QString& brandIdentifier, bool send)
{
    m_updateInfo.systemInfo().setBrandIdentifier(brandIdentifier);
    if (!send)
        return;
    m_updateInfo.systemInfo().setFakeUpdate(true);
    QLOG_DEBUG(updaterLog()) << "Sending Fake Update request with System Component Info";
    QLOG_DEBUG(updaterLog()) << m_updateInfo.toXml();
    emit checkForUpdate(m_updateInfo, true);
    emit fakeUpdateSent();
}

} // namespace updater
