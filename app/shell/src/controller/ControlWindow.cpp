#include "shell/controller/ControlWindow.h"

#include "ControllerHelpers.h"
#include "ControllerLog.h"
#include "DeviceConnection.h"
#include "EngineLife.h"
#include "PackageRequests.h"
#include "ScanControl.h"
#include "ScanIntake.h"
#include "ScanOutput.h"
#include "ScannerErrors.h"
#include "SessionActivation.h"
#include "ViewerHost.h"
#include "shell/controller/ProxySettings.h"

#include "logbook/PathsPool.h"
#include "scans/store/ScanManager.h"
#include "services/application/CustomApplication.h"
#include "services/session/SessionEvents.h"
#include "veneer/ConfigKeys.h"
#include "veneer/ConfigUi.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QThread>
#include <QWidget>

namespace shell {

namespace {

const pb_utilities::PathsPool& paths()
{
    return *pb_utilities::GenericLazySingleton<pb_utilities::PathsPool>::instance();
}

ScanManager& scanStore()
{
    return *pb_utilities::GenericLazySingleton<ScanManager>::instance();
}

} // namespace

ControlWindow::ControlWindow(QWidget* parent, ControllerParts parts)
    : QObject(parent)
    , m_parts(std::move(parts))
    , m_engine(m_parts.engine ? *m_parts.engine : velmor::QuillpadSingleton::getInstance())
    , m_mainWidget(parent)
{
    const Trace trace("ControlWindow::ControlWindow(QWidget *)");
    if (m_parts.engineDir.isEmpty())
        m_parts.engineDir = paths().scanningEngineDir();
    if (m_parts.tempDir.isEmpty())
        m_parts.tempDir = paths().tempDir();
    if (m_parts.firmwareDir.isEmpty())
        m_parts.firmwareDir = paths().firmwareDir();
    // The engine writes its logs, and its recordings of scans, here.
    m_recordings
        = std::make_unique<ScanRecordings>(QDir(m_parts.engineDir).absoluteFilePath(QStringLiteral("logs")));
    m_extActionComponent
        = m_parts.extActions ? std::move(m_parts.extActions) : std::make_unique<ExtActionComponent>();
    m_singleSwipeComponent = m_parts.makeSingleSwipe ? m_parts.makeSingleSwipe(this) : nullptr;
    if (!m_singleSwipeComponent)
        m_singleSwipeComponent = new SingleSwipeComponent(this);

    m_viewer = std::make_unique<ViewerHost>(ViewerHost::Parts{m_parts.makeViewer, m_parts.onNewViewer,
        {[this] { scanButtonPress(); }, [this] { tryToCloseScan(); },
            [this](int errorCode) { handleScannerError(errorCode); },
            [this](int closeReason) { editModeClosed(closeReason); }}});
    const std::unique_ptr<Viewer>& viewer = m_viewer->viewer();
    ScanManager& store = scanStore();
    m_output = std::make_unique<ScanOutput>(std::move(m_parts.fileOutput), store, m_parts.tempDir);
    FileOutput* fileOutput = m_output->fileOutput();
    const auto title = [this] { return windowTitle(); };
    m_errors = std::make_unique<ScannerErrors>(viewer, store, title);
    m_scanControl = std::make_unique<ScanControl>(
        ScanControl::Parts{m_engine, viewer, fileOutput, store, *m_recordings, title});
    m_intake = std::make_unique<ScanIntake>(
        ScanIntake::Parts{viewer, store, *m_recordings, fileOutput, m_parts.updater});
    m_packages = std::make_unique<PackageRequests>(m_mainWidget);
    m_session = std::make_unique<SessionActivation>(SessionActivation::Actions{[this] { deactivate(); },
        [this] {
            m_device->renewMachine();
            m_engineLife->startInitialising();
        },
        [this] { m_scanControl->displayChanged(); }});
    // The state is reported on the presence monitor's thread: so is the signal.
    m_device = std::make_unique<DeviceConnection>(
        m_engine, m_parts.deviceParts, m_parts.firmwareWindow, [this] { emit onDeviceStateChange(); });
    m_engineLife = std::make_unique<EngineLife>(m_engine, *this, m_parts.engineDir, m_parts.firmwareDir,
        EngineLife::Hooks{[this] { m_device->startMonitor(); }, [this] { m_device->stopMonitor(); }});
    connectParts();
}

void ControlWindow::connectParts()
{
    // The bridge of the engine's reports to the main thread, in place before
    // the engine can report anything.
    qRegisterMetaType<velmor::ENotif>("velmor::ENotif");
    qRegisterMetaType<velmor::ECoreState>("velmor::ECoreState");
    qRegisterMetaType<velmor::Image>("velmor::Image");
    connect(this, &ControlWindow::eventNotif, this, &ControlWindow::processNotification);
    connect(this, &ControlWindow::coreStateChangedNotif, this, &ControlWindow::processCoreStateChanged);
    connect(this, &ControlWindow::signalScanReady, this, &ControlWindow::getImagesForEditMode,
        Qt::QueuedConnection);

    // What the parts tell the windows is what the controller tells them.
    ScanControl* control = m_scanControl.get();
    connect(control, &ScanControl::showTrayMessage, this, &ControlWindow::showTrayMessage);
    connect(control, &ScanControl::showMessage, this, &ControlWindow::showMessage);
    ScanIntake* intake = m_intake.get();
    connect(intake, &ScanIntake::newScanImage, this, &ControlWindow::newScanImage);
    connect(intake, &ScanIntake::switchToScanPreview, this, &ControlWindow::switchToScanPreview);
    connect(intake, &ScanIntake::editModeClosed, this, qOverload<>(&ControlWindow::editModeClosed));
    connect(intake, &ScanIntake::inScanMode, this, &ControlWindow::inScanMode);
    connect(intake, &ScanIntake::showMessage, this, &ControlWindow::showMessage);
    connect(intake, &ScanIntake::showUpdateDialog, this, &ControlWindow::showUpdateDialog);
    connect(intake, &ScanIntake::showIntegratedMessage, this, &ControlWindow::showIntegratedMessage);
    connect(intake, &ScanIntake::clearPreview, this, &ControlWindow::clearPreview);
    connect(intake, &ScanIntake::signalReInitUi, this, &ControlWindow::signalReInitUi);
    connect(intake, &ScanIntake::installXpak, this, &ControlWindow::installXpak);
    connect(intake, &ScanIntake::installXskn, this, &ControlWindow::installXskn);
    connect(intake, &ScanIntake::accepted, m_output.get(), &ScanOutput::handOff);
    connect(intake, &ScanIntake::copyToClipboard, this, &ControlWindow::copySelectionToClipboard);
    connect(intake, &ScanIntake::outOfMemory, this, [this] { handleScannerError(kUiMemoryError); });
    connect(intake, &ScanIntake::scanHandled, control, &ScanControl::allow);
    ScanOutput* output = m_output.get();
    connect(output, &ScanOutput::showIntegratedMessage, this, &ControlWindow::showIntegratedMessage);
    connect(output, &ScanOutput::clearPreview, this, &ControlWindow::clearPreview);
    connect(output, &ScanOutput::newFormatAvailable, this, &ControlWindow::newFormatAvailable);
    connect(output, &ScanOutput::newScanImage, this, &ControlWindow::newScanImage);
    connect(output, &ScanOutput::startFileProgress, this, &ControlWindow::startFileProgress);
    connect(output, &ScanOutput::outOfMemory, this, [this] { handleScannerError(kUiMemoryError); });
    connect(m_packages.get(), &PackageRequests::installXpak, this, &ControlWindow::installXpak);
    connect(m_packages.get(), &PackageRequests::installXskn, this, &ControlWindow::installXskn);
}

ControlWindow::~ControlWindow()
{
    const Trace trace("virtual ControlWindow::~ControlWindow()");
    // From here on the facade reports nothing to this object and hands it no
    // more log lines, once any engine initialisation or shutdown under way
    // has finished.
    m_engineLife->detach();

    LOG4CPLUS_DEBUG(controllerLogger(), "control window dctor clean temp folder");
    m_output->removeTempFiles();
    LOG4CPLUS_INFO(controllerLogger(), "control window dctor delete scan viewer");
    m_viewer->close();
    LOG4CPLUS_INFO(controllerLogger(), "control window dctor delete config demo ui");
    if (m_config) {
        if (m_config->isFirstRun())
            m_config->set(configUi::isFirstRun, false);
        m_config.reset();
    }
    m_output->finish(m_parts.showClosingNotice);
    m_device->stopMachine();
    scanStore().clear();
    m_engineLife->shutdownNow();
    m_device->dropMachine();
}

void ControlWindow::init()
{
    const Trace trace("void ControlWindow::init()");
    m_config = std::make_unique<pb_utilities::ConfigUi>();
    if (!m_crashHandler)
        LOG4CPLUS_DEBUG(controllerLogger(), "===>>> Warning: no CrashHandler installed!");
    m_output->prepare();
    applyProxySettings();
    initScanViewer();
    // Messages of a later start are checked and handled by the application
    // object alone (ScanApplication::handleInstanceMessage).
    if (auto* application = qobject_cast<System::CustomApplication*>(QCoreApplication::instance())) {
        connect(application, &System::CustomApplication::signalFileOpen, this, &ControlWindow::slotFileOpen);
    }
    connectUpdater();
    connect(m_extActionComponent.get(), &ExtActionComponent::cleanImage, this, &ControlWindow::cleanImage);
    m_engineLife->startInitialising();
    m_device->renewMachine();
}

void ControlWindow::initScanViewer()
{
    m_viewer->rebuild();
}

void ControlWindow::connectUpdater()
{
    UpdaterManager* updater = m_parts.updater;
    if (!updater)
        return;
    connect(this, &ControlWindow::quillpadConnected, updater, &UpdaterManager::fakeUpdate);
    connect(this, &ControlWindow::inScanMode, updater, &UpdaterManager::setScanMode);
    connect(updater, &UpdaterManager::showMessage, this, &ControlWindow::checkUpdateNotification);
    connect(updater, &UpdaterManager::showDialog, this, &ControlWindow::checkUpdateDialog);
    connect(updater, &UpdaterManager::openingDialog, this, &ControlWindow::closeEditMode);
    connect(updater, &UpdaterManager::escapeKeyPressed, this, &ControlWindow::closeScanMode);
}

// ---- queries ----

bool ControlWindow::isReadyToScan() const
{
    return m_scanControl->isReady();
}
int ControlWindow::deviceState() const
{
    return m_device->state();
}
bool ControlWindow::isWifiOn()
{
    return m_device->isWifiOn();
}
const QString& ControlWindow::lastErrorMessage() const
{
    return m_errors->lastMessage();
}
const QString& ControlWindow::previewBasePath() const
{
    return m_output->basePath();
}
const QString& ControlWindow::ocrText() const
{
    return m_output->ocrText();
}
const pb_statemachine::Machine* ControlWindow::machine() const
{
    return m_device->machine();
}
QRect ControlWindow::autoSelection() const
{
    return m_intake->autoSelection();
}
float ControlWindow::autoRotation() const
{
    return m_intake->autoRotation();
}

// ---- listener operations (engine threads) ----

void ControlWindow::errorNotification(velmor::EError error)
{
    const Trace trace("virtual void ControlWindow::errorNotification(velmor::EError)");
    LOG4CPLUS_INFO(controllerLogger(), "errorNotification error = " << static_cast<int>(error));
}

void ControlWindow::eventNotification(velmor::ENotif notification)
{
    const Trace trace("virtual void ControlWindow::eventNotification(velmor::ENotif)");
    emit eventNotif(notification);
    LOG4CPLUS_INFO(controllerLogger(), "eventNotification notification = " << static_cast<int>(notification));
}

void ControlWindow::coreStateChanged(velmor::ECoreState state)
{
    const Trace trace("virtual void ControlWindow::coreStateChanged(velmor::ECoreState)");
    LOG4CPLUS_INFO(controllerLogger(), "coreStateChanged " << static_cast<int>(state));
    if (state == velmor::ECoreState_EngineRunning)
        m_scanControl->engineRunning();
    emit coreStateChangedNotif(state);
}

void ControlWindow::firmwareUpgradeProgress(std::uint8_t percent)
{
    LOG4CPLUS_INFO(
        controllerLogger(), "ControlWindow::firmwareUpgradeProgress = " << static_cast<int>(percent));
    m_device->firmwareProgress(percent);
}

void ControlWindow::scanReady(const velmor::Image& image)
{
    // Cursors are GUI state: removed on the main thread, before the image
    // (queued after this) is handled.
    if (QThread::currentThread() == thread())
        restoreOverrideCursors();
    else
        QMetaObject::invokeMethod(
            this, [] { restoreOverrideCursors(); }, Qt::QueuedConnection);
    emit signalScanReady(velmor::Image(image));
}

void ControlWindow::ocrTextReady(std::string /*text*/)
{
}

void ControlWindow::logRecievedString(std::string line)
{
    LOG4CPLUS_INFO(controllerLogger(), "ControlWindow::logRecievedString: " << line);
}

// ---- main-thread handlers of the engine's reports ----

void ControlWindow::processNotification(velmor::ENotif notification)
{
    const Trace trace("void ControlWindow::processNotification(velmor::ENotif)");
    LOG4CPLUS_INFO(
        controllerLogger(), "processNotification notification = " << static_cast<int>(notification));
    if (notification == velmor::ENotif_FirmwareUpgradeStarted
        || notification == velmor::ENotif_FirmwareUpgradeSucceeded
        || notification == velmor::ENotif_FirmwareUpgradeFailed)
        m_device->firmwareUpgrade(notification);
    else
        m_scanControl->engineNotification(notification);
}

void ControlWindow::processCoreStateChanged(velmor::ECoreState state)
{
    const Trace trace("void ControlWindow::processCoreStateChanged(velmor::ECoreState)");
    LOG4CPLUS_INFO(controllerLogger(), "processCoreStateChanged notification = " << static_cast<int>(state));
    m_device->postEngineState(state);
    if (state == velmor::ECoreState_Connected)
        emit quillpadConnected(QString::fromStdString(m_engine.getVendor()));
}

// ---- scan control, errors, finished scan and edit view ----

void ControlWindow::scanButtonPress()
{
    m_scanControl->buttonPressed();
}
void ControlWindow::startScanning()
{
    m_scanControl->start();
}
void ControlWindow::stopScanning()
{
    m_scanControl->stop();
}
void ControlWindow::tryToCloseScan()
{
    m_scanControl->tryToClose();
}
void ControlWindow::enableScanning()
{
    m_scanControl->allow();
}
void ControlWindow::disableScanning()
{
    m_scanControl->forbid();
}
void ControlWindow::handleScannerError(int errorCode)
{
    m_errors->handle(errorCode);
}
void ControlWindow::getImagesForEditMode(velmor::Image image)
{
    m_intake->scanArrived(image);
}
void ControlWindow::editModeClosed(int closeReason)
{
    m_intake->editClosed(closeReason);
}
void ControlWindow::openEditMode()
{
    m_intake->openEditMode();
}
void ControlWindow::closeEditMode()
{
    m_intake->closeEditMode();
}
void ControlWindow::closeScanMode()
{
    m_intake->closeScanMode();
}
void ControlWindow::cleanImage()
{
    m_intake->cleanImage();
}
void ControlWindow::openImage(const QString& path)
{
    m_intake->openImage(path);
}
void ControlWindow::openFile(const QString& file)
{
    m_intake->openFile(file, m_config != nullptr);
}

// ---- scan output ----

void ControlWindow::reprocessCurrentScan()
{
    m_output->reprocess();
}
void ControlWindow::onProcessingDone(const QString& path, int type)
{
    m_output->processingDone(path, type);
}
void ControlWindow::onProcessingFailed(const QString& path, int type)
{
    m_output->processingFailed(path, type);
}
void ControlWindow::onImageSavingDone(const QString& /*path*/, int /*type*/)
{
    m_output->imageSavingDone();
}
void ControlWindow::onImageSavingFailed()
{
    m_output->imageSavingFailed();
}
void ControlWindow::saveDocumentAs(const QString& fileName)
{
    m_output->saveAs(fileName);
}
void ControlWindow::copySelectionToClipboard()
{
    m_output->copySelectionToClipboard();
}
void ControlWindow::copyTxtToClipboard()
{
    m_output->copyTextToClipboard();
}

// ---- messages, updates and queries ----

void ControlWindow::messageAvailable(const QString& message)
{
    m_packages->messageAvailable(message);
}
void ControlWindow::slotFileOpen(const QString& path)
{
    m_packages->fileOpen(path);
}
void ControlWindow::checkUpdateNotification(const QString& message)
{
    m_intake->updateNotification(message);
}
void ControlWindow::checkUpdateDialog()
{
    m_intake->updateDialogRequested();
}

void ControlWindow::showSendFeedback()
{
    if (m_scanControl->forbidden())
        return; // a scan has started and its result is not handled yet
    qDebug() << "User feedback selected";
    if (m_crashHandler)
        m_crashHandler->sendFeedback(pb_utilities::ConfigUi().alwaysOnTop());
}

bool ControlWindow::saveRecordedScan(const QString& pathToFolder)
{
    const bool saved = m_recordings->saveLast(pathToFolder);
    if (saved)
        LOG4CPLUS_INFO(controllerLogger(), "The recording of the last scan was saved.");
    else
        LOG4CPLUS_WARN(controllerLogger(),
            (m_recordings->last().isEmpty() ? "The last scan has no recording to save."
                                            : "The recording of the last scan could not be saved."));
    return saved;
}

void ControlWindow::slotAboutToQuit()
{
    const Trace trace("void ControlWindow::slotAboutToQuit()");
}
void ControlWindow::updateLanguage()
{
    m_viewer->retranslate();
}
void ControlWindow::reInitUi()
{
    m_viewer->reInitUi();
}

// ---- session activation ----

void ControlWindow::customEvent(QEvent* event)
{
    if (m_session->handle(event->type())) {
        event->accept();
        return;
    }
    QObject::customEvent(event);
    LOG4CPLUS_INFO(controllerLogger(), "Leaving virtual void ControlWindow::customEvent(QEvent *)().");
}

void ControlWindow::deactivate()
{
    if (m_engine.isScanning()) {
        LOG4CPLUS_INFO(controllerLogger(), "deactivateUser 2");
        stopScanning();
    }
    m_device->stopMachine();
    m_engineLife->startShuttingDown();
}

QString ControlWindow::windowTitle() const
{
    return m_parts.windowTitle ? m_parts.windowTitle() : QCoreApplication::applicationName();
}

} // namespace shell
