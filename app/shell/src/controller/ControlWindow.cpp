#include "shell/controller/ControlWindow.h"

#include "scans/output/Clipboard.h"
#include "scans/output/HtmlCopy.h"

#include "ControllerLog.h"
#include "core/kit/QuillpadData.h"
#include "shell/controller/ControllerTables.h"
#include "shell/controller/EngineFolder.h"
#include "shell/controller/ProxySettings.h"
#include "shell/controller/SafeSave.h"
#include "shell/device/Events.h"
#include "shell/device/Machine.h"
#include "shell/instance/InstanceMessage.h"

#include "logbook/PathsPool.h"
#include "scans/store/OpenedImage.h"
#include "scans/store/ScanManager.h"
#include "services/application/CustomApplication.h"
#include "services/session/SessionEvents.h"
#include "services/text/FileNames.h"
#include "services/usage/UtilizationLogger.h"
#include "veneer/ConfigGlobal.h"
#include "veneer/ConfigKeys.h"
#include "veneer/ConfigUi.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDebug>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QTextStream>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <mutex>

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

// The log folder is emptied on the first preparation of the process only.
// Touched only by engine-initialisation jobs, which the engine lock serialises.
bool g_firstEnginePreparation = true;

constexpr int kUiMemoryError = 8001;
constexpr double kDotsPerMetrePerInch = 39.3700787;

} // namespace

ControlWindow::ControlWindow(QWidget* parent, ControllerParts parts)
    : QObject(parent)
    , m_parts(std::move(parts))
    , m_engine(m_parts.engine ? *m_parts.engine : velmor::QuillpadSingleton::getInstance())
    , m_mainWidget(parent)
    , m_sharedData(m_parts.deviceParts ? std::make_unique<pb_statemachine::SharedData>(*m_parts.deviceParts)
                                       : std::make_unique<pb_statemachine::SharedData>())
    , m_engineThreads(
          [](const char* what) { LOG4CPLUS_ERROR(controllerLogger(), "An engine thread failed: " << what); })
{
    const Trace trace("ControlWindow::ControlWindow(QWidget *)");
    if (m_parts.engineDir.isEmpty())
        m_parts.engineDir = paths().scanningEngineDir();
    if (m_parts.tempDir.isEmpty())
        m_parts.tempDir = paths().tempDir();
    // The engine writes its logs, and its recordings of scans, here.
    m_recordings
        = std::make_unique<ScanRecordings>(QDir(m_parts.engineDir).absoluteFilePath(QStringLiteral("logs")));
    m_extActionComponent
        = m_parts.extActions ? std::move(m_parts.extActions) : std::make_unique<ExtActionComponent>();
    m_singleSwipeComponent = m_parts.makeSingleSwipe ? m_parts.makeSingleSwipe(this) : nullptr;
    if (!m_singleSwipeComponent)
        m_singleSwipeComponent = new SingleSwipeComponent(this);
    m_sharedData->connectToDevice
        = [engine = &m_engine](const std::string& address) { engine->connectToDevice(address); };
    // The bridge of the engine's reports to the main thread, in place before
    // the engine can report anything.
    qRegisterMetaType<velmor::ENotif>("velmor::ENotif");
    qRegisterMetaType<velmor::ECoreState>("velmor::ECoreState");
    qRegisterMetaType<velmor::Image>("velmor::Image");
    connect(this, &ControlWindow::eventNotif, this, &ControlWindow::processNotification);
    connect(this, &ControlWindow::coreStateChangedNotif, this, &ControlWindow::processCoreStateChanged);
    connect(this, &ControlWindow::signalScanReady, this, &ControlWindow::getImagesForEditMode,
        Qt::QueuedConnection);
}

ControlWindow::~ControlWindow()
{
    const Trace trace("virtual ControlWindow::~ControlWindow()");
    // An engine initialisation or shutdown still under way finishes first:
    // it uses the facade, the monitor and this listener.
    m_engineThreads.joinAll();
    // From here on the facade reports nothing to this object and hands it no
    // more log lines; a line being handed over on another thread has been
    // delivered when this returns.
    detachFromEngine();

    LOG4CPLUS_DEBUG(controllerLogger(), "control window dctor clean temp folder");
    removeTempFiles();
    LOG4CPLUS_INFO(controllerLogger(), "control window dctor delete scan viewer");
    if (m_scanViewer) {
        m_scanViewer->setReports({});
        m_scanViewer->close();
        m_scanViewer.reset();
    }
    LOG4CPLUS_INFO(controllerLogger(), "control window dctor delete config demo ui");
    if (m_config) {
        if (m_config->isFirstRun())
            m_config->set(configUi::isFirstRun, false);
        m_config.reset();
    }
    if (m_parts.fileOutput) {
        m_parts.fileOutput->setReports({});
        if (m_parts.fileOutput->isSaving() && m_parts.showClosingNotice)
            m_parts.showClosingNotice(tr("Application will be closed in a few seconds"));
        m_parts.fileOutput.reset(); // waits for running image saves
    }
    stopMachine();
    scanStore().clear();
    try {
        m_engine.shutdown();
    } catch (const std::exception& e) {
        LOG4CPLUS_ERROR(controllerLogger(), "Shutting the engine down failed: " << e.what());
    }
    m_machine.reset();
}

void ControlWindow::detachFromEngine()
{
    // The facade outlives this controller and keeps logging (its own
    // destructor included): neither its reports nor its forwarded log lines
    // may reach this object once it is gone. Storing the configuration waits
    // for a log line being handed to this object on another thread.
    velmor::Quillpad::Data& data = m_engine.data();
    const std::shared_ptr<const velmor::QuillpadConfig> config = data.configCopy();
    if (!config || config->listener != this)
        return;
    velmor::QuillpadConfig detached = *config;
    detached.listener = nullptr;
    data.storeConfig(detached);
}

void ControlWindow::init()
{
    const Trace trace("void ControlWindow::init()");
    m_config = std::make_unique<pb_utilities::ConfigUi>();
    if (!m_crashHandler)
        LOG4CPLUS_DEBUG(controllerLogger(), "===>>> Warning: no CrashHandler installed!");
    if (!QDir(m_parts.tempDir).exists())
        QDir().mkdir(m_parts.tempDir);
    // What a save cut short by a crash left behind.
    removeLeftoverSaves(saveWorkFolder());
    // Each setting is one name inside the preview folder, whatever an
    // imported settings file holds.
    m_previewBasePath = previewRoot() + QDir::separator()
        + Utilities::safeFileName(m_config->scansDirectory()) + QDir::separator()
        + Utilities::safeFileName(m_config->filenamePrefix());
    applyProxySettings();
    initScanViewer();
    // Messages of a later start are checked and handled by the application
    // object alone (ScanApplication::handleInstanceMessage).
    if (auto* application = qobject_cast<System::CustomApplication*>(QCoreApplication::instance())) {
        connect(application, &System::CustomApplication::signalFileOpen, this, &ControlWindow::slotFileOpen);
    }
    connectUpdater();
    connect(m_extActionComponent.get(), &ExtActionComponent::cleanImage, this, &ControlWindow::cleanImage);
    if (m_parts.fileOutput)
        m_parts.fileOutput->setReports(
            {[this](const QString& path, int type) { onProcessingDone(path, type); },
                [this](const QString& path, int type) { onProcessingFailed(path, type); },
                [this](const QString& path, int type) { onImageSavingDone(path, type); },
                [this] { onImageSavingFailed(); }, [this](int type) { emit startFileProgress(type); }});
    m_engineThreads.start([this] { initializingQuillpad(); });
    newMachine();
}

void ControlWindow::newMachine()
{
    m_sharedData->stateCallback = [this](EDeviceState state) { deviceStateChanged(state); };
    m_machine = boost::shared_ptr<pb_statemachine::Machine>(new pb_statemachine::Machine(m_sharedData.get()));
}

void ControlWindow::initScanViewer()
{
    traceEntering("void ControlWindow::initScanViewer()");
    // The old viewer's views report nothing more while it goes.
    if (m_scanViewer)
        m_scanViewer->setReports({});
    m_scanViewer.reset();
    if (!m_parts.makeViewer)
        return;
    m_scanViewer = m_parts.makeViewer();
    if (!m_scanViewer)
        return;
    m_scanViewer->setReports({[this] { scanButtonPress(); }, [this] { tryToCloseScan(); },
        [this](int errorCode) { handleScannerError(errorCode); },
        [this](int closeReason) { editModeClosed(closeReason); }});
    if (m_parts.onNewViewer)
        m_parts.onNewViewer(*m_scanViewer);
    m_scanViewer->applyFullscreen(fullscreen());
}

void ControlWindow::initializingQuillpad()
{
    const Trace trace("void ControlWindow::initializingQuillpad()");
    const VerifiedFirmware firmware = prepareEngineFolder(m_parts.engineDir,
        m_parts.firmwareDir.isEmpty() ? paths().firmwareDir() : m_parts.firmwareDir, g_firstEnginePreparation);
    // The engine reads its firmware from, and logs into, the folder prepared above.
    velmor::QuillpadConfig config
        = velmor::QuillpadConfig::wirelessScanner(this, QDir(m_parts.engineDir).absolutePath().toStdString());
    if (firmware.isValid()) {
        config.firmwareFile = QFile::encodeName(firmware.file).toStdString();
        config.firmwareSha256 = firmware.sha256.toStdString();
    }
    // The scans are recorded, for saving as a recording, while the user asks for it.
    config.recordFrames = pb_utilities::ConfigUi().recordingEnabled();
    LOG4CPLUS_INFO(controllerLogger(), "QuillpadInstace::initialize");
    m_engine.initialize(config);
    LOG4CPLUS_INFO(controllerLogger(), "QuillpadInstace::initialized");
    m_sharedData->device.start(true);
}

void ControlWindow::shutdownQuillpad()
{
    const Trace trace("void ControlWindow::shutdownQuillpad()");
    m_sharedData->device.stop(true);
    m_engine.shutdown();
}

void ControlWindow::deviceStateChanged(EDeviceState state)
{
    const Trace trace("void ControlWindow::deviceStateChanged(EDeviceState)");
    LOG4CPLUS_INFO(controllerLogger(), "deviceStateChanged " << static_cast<int>(state));
    m_deviceState.store(state);
    emit onDeviceStateChange();
}

bool ControlWindow::isWifiOn()
{
    return m_sharedData->wifi.isPowerOn();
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
        m_runningReported.store(true);
    emit coreStateChangedNotif(state);
}

void ControlWindow::firmwareUpgradeProgress(std::uint8_t percent)
{
    LOG4CPLUS_INFO(
        controllerLogger(), "ControlWindow::firmwareUpgradeProgress = " << static_cast<int>(percent));
    if (m_parts.firmwareWindow)
        m_parts.firmwareWindow->setProgress(percent);
}

void ControlWindow::scanReady(const velmor::Image& image)
{
    // Cursors are GUI state: removed on the main thread, before the image
    // (queued after this) is handled.
    if (QThread::currentThread() == thread())
        restoreCursors();
    else
        QMetaObject::invokeMethod(
            this, [this] { restoreCursors(); }, Qt::QueuedConnection);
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
    ScanView* scan = m_scanViewer ? &m_scanViewer->scanView() : nullptr;
    switch (notification) {
    case velmor::ENotif_ButtonPressed:
        scanButtonPress();
        break;
    case velmor::ENotif_LiftOff:
        if (scan)
            scan->liftOff();
        break;
    case velmor::ENotif_TouchDown:
        if (scan)
            scan->touchDown();
        break;
    case velmor::ENotif_StopConnectionLost:
    case velmor::ENotif_StopLiftOff:
    case velmor::ENotif_StopBufferFull:
        if (scan)
            scan->stop();
        break;
    case velmor::ENotif_StopEmptyScan:
        restoreCursors();
        if (scan)
            scan->stop();
        if (m_scanViewer)
            m_scanViewer->editView().closeWithCancel();
        m_scanAllowed = true;
        break;
    case velmor::ENotif_TrackingRegained:
        if (scan)
            scan->resumeScanning();
        break;
    case velmor::ENotif_FirmwareUpgradeStarted:
        m_sharedData->device.stop(true);
        if (m_parts.firmwareWindow)
            m_parts.firmwareWindow->start();
        break;
    case velmor::ENotif_FirmwareUpgradeSucceeded:
    case velmor::ENotif_FirmwareUpgradeFailed:
        if (m_parts.firmwareWindow)
            m_parts.firmwareWindow->finish(notification == velmor::ENotif_FirmwareUpgradeSucceeded ? 1 : 0);
        m_sharedData->device.start(true);
        break;
    default:
        break;
    }
}

void ControlWindow::processCoreStateChanged(velmor::ECoreState state)
{
    const Trace trace("void ControlWindow::processCoreStateChanged(velmor::ECoreState)");
    LOG4CPLUS_INFO(controllerLogger(), "processCoreStateChanged notification = " << static_cast<int>(state));
    postToMachine(state);
    if (state == velmor::ECoreState_Connected)
        emit quillpadConnected(QString::fromStdString(m_engine.getVendor()));
}

void ControlWindow::postToMachine(velmor::ECoreState state)
{
    if (!m_machine)
        return;
    try {
        switch (state) {
        case velmor::ECoreState_Disconnected:
            m_machine->postEvent(pb_statemachine::EvConnectLost());
            break;
        case velmor::ECoreState_Connected:
            m_machine->postEvent(pb_statemachine::EvConnectSucess());
            break;
        case velmor::ECoreState_EngineIdle:
            m_machine->postEvent(pb_statemachine::EvScanningStopped());
            break;
        case velmor::ECoreState_EngineRunning:
            m_machine->postEvent(pb_statemachine::EvScanningStarted());
            break;
        default:
            break;
        }
    } catch (const std::exception& e) {
        LOG4CPLUS_ERROR(controllerLogger(), "The device-connection machine failed: " << e.what());
    }
}

// ---- scan control ----

void ControlWindow::scanButtonPress()
{
    traceEntering("void ControlWindow::scanButtonPress()");
    if (m_engine.isScanning()) {
        stopScanning();
        return;
    }
    m_closePending = false;
    if (!m_scanAllowed) {
        const QString message = tr("Please close the most recent %0 window before scanning.")
                                    .replace(QLatin1String("%0"), windowTitle());
        emit showTrayMessage(windowTitle(), message, QSystemTrayIcon::Information);
        return;
    }
    LOG4CPLUS_DEBUG(controllerLogger(),
        "Start scan, initiated with scan button press (not known yet if single swipe or regular scan)");
    startScanning();
}

void ControlWindow::startScanning()
{
    traceEntering("void ControlWindow::startScanning()");
    m_scanAllowed = false;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const pb_utilities::ConfigUi config;
    if (m_scanViewer) {
        m_scanViewer->scanView().readPainterType(config.enableOpenGLRendering());
        m_scanViewer->setMode(ViewerMode::Scan);
    }
    if (m_parts.fileOutput)
        m_parts.fileOutput->waitForAllRunningTasks();
    scanStore().reduceMemoryConsumption(true, true);
    QGuiApplication::setOverrideCursor(Qt::BlankCursor);
    if (m_scanViewer) {
        if (!m_scanViewer->isVisible())
            m_scanViewer->showWindow(config.fullscreen());
        m_scanViewer->scanView().start();
    }
    m_runningReported.store(false);
    m_recordings->scanStarted();
    m_engine.startScan(velmor::ScanSettings{1, scanResolutionLevel(config.scanResolution())}, true);
    // The engine reports a started scan before startScan returns; without
    // that report it ignored the request (no preview surface yet, no
    // scanner): give the cursor and the scanner back and say so.
    if (!m_runningReported.load() && !m_engine.isScanning()) {
        LOG4CPLUS_WARN(controllerLogger(), "The engine did not start the scan");
        restoreCursors();
        if (m_scanViewer)
            m_scanViewer->scanView().stop();
        m_scanAllowed = true;
        emit showMessage(
            tr("The scan could not be started. Please make sure the scanner is connected and try "
               "again."));
    }
}

void ControlWindow::stopScanning()
{
    LOG4CPLUS_INFO(controllerLogger(), "stopScanning");
    if (!m_engine.isScanning())
        return;
    LOG4CPLUS_INFO(controllerLogger(), "stopScanning stop!!!");
    if (m_scanViewer)
        m_scanViewer->scanView().stop();
    m_engine.stopScan();
}

void ControlWindow::tryToCloseScan()
{
    if (m_closePending)
        return;
    m_closePending = true;
    QTimer::singleShot(500, this, [this] { stopScanning(); });
}

void ControlWindow::closeScanMode()
{
    const Trace trace("void ControlWindow::closeScanMode()");
    if (m_scanViewer)
        m_scanViewer->scanView().dismissScanMode();
    m_updaterWaitsForScan = false;
    emit inScanMode(false);
}

void ControlWindow::enableScanning()
{
    m_scanAllowed = true;
}

void ControlWindow::disableScanning()
{
    m_scanAllowed = false;
}

bool ControlWindow::isReadyToScan() const
{
    return bool(m_scanAllowed == true) && !m_engine.isScanning();
}

// ---- errors ----

void ControlWindow::handleScannerError(int errorCode)
{
    traceEntering("void ControlWindow::handleScannerError(int)");
    if (errorCode == 0)
        return;
    if (m_cancellingEdit) {
        // Raised while the edit view closes for an earlier error: handled
        // after that one has finished.
        QMetaObject::invokeMethod(
            this, [this, errorCode] { handleScannerError(errorCode); }, Qt::QueuedConnection);
        return;
    }
    restoreCursors();
    if (m_scanViewer && m_scanViewer->isVisible()) {
        if (m_scanViewer->editView().isActive()) {
            LOG4CPLUS_INFO(controllerLogger(), "HandleScannerError: Want to close edit mode");
            m_cancellingEdit = true;
            m_scanViewer->editView().closeWithCancel();
            m_cancellingEdit = false;
        } else {
            LOG4CPLUS_INFO(controllerLogger(), "HandleScannerError: closing edit mode is failed");
        }
    }
    const std::optional<QString> message = scannerErrorMessage(errorCode, windowTitle());
    if (!message) {
        LOG4CPLUS_INFO(controllerLogger(), "Suppressed error message with code:" << errorCode);
        return;
    }
    if (errorCode == kUiMemoryError)
        scanStore().resetMemoryErrors();
    LOG4CPLUS_ERROR(controllerLogger(), "Last error code: '" << errorCode << "'.");
    LOG4CPLUS_ERROR(controllerLogger(), "Last error message: '" << message->toStdString() << "'.");
    m_lastErrorMessage = *message;
}

// ---- finished scan and edit view ----

void ControlWindow::getImagesForEditMode(const velmor::Image& image)
{
    // The engine saved what it recorded before it handed over the page.
    m_recordings->scanEnded();
    ScanManager& store = scanStore();
    store.readFileFormatSetting();
    const QImage wrapped(image.getData(), image.getWidth(), image.getHeight(), QImage::Format_ARGB32);
    QImage page = wrapped; // shares the engine's buffer until the store copies it
    const int dotsPerMetre = static_cast<int>(image.getDpi() * kDotsPerMetrePerInch);
    page.setDotsPerMeterX(dotsPerMetre);
    page.setDotsPerMeterY(dotsPerMetre);
    const velmor::Rect selection = image.getSelection();
    LOG_MEASUREMENT("Scan",
        QStringLiteral("New image: %1x%2px, %3MB")
            .arg(image.getWidth())
            .arg(image.getHeight())
            .arg(static_cast<float>(page.sizeInBytes()) / 1024.0F / 1024.0F, 0, 'f', 2));
    LOG_MEASUREMENT("Scan", "Auto-rotation:", image.getRotation());
    LOG_MEASUREMENT("Scan", "Auto-selection:",
        QStringLiteral("(%1, %2, %3, %4)")
            .arg(selection.x)
            .arg(selection.y)
            .arg(selection.width)
            .arg(selection.height));
    const QRect rectangle(selection.x, selection.y, selection.width, selection.height);
    store.addScan(page, rectangle, -image.getRotation());
    m_autoRotation = image.getRotation();
    m_autoSelection = rectangle;
    if (store.isMemoryOk())
        embedImageInED(false);
    else
        handleScannerError(kUiMemoryError);
    m_scanAllowed = true;
}

void ControlWindow::embedImageInED(bool keepSelection)
{
    traceEntering("void ControlWindow::embedImageInED(bool)");
    if (m_scanViewer) {
        EditView& edit = m_scanViewer->editView();
        edit.setNewScan();
        if (!keepSelection)
            edit.setActiveSelectionVisualizer(QRectF(m_autoSelection.left(), m_autoSelection.top(),
                m_autoSelection.right() - m_autoSelection.left() + 1,
                m_autoSelection.bottom() - m_autoSelection.top() + 1));
        m_scanViewer->setMode(ViewerMode::Edit);
        if (m_updaterWaitsForScan) {
            LOG4CPLUS_INFO(controllerLogger(), "autoupdate");
            edit.closeWithAccept();
            m_updaterWaitsForScan = false;
            emit inScanMode(false);
        } else if (m_pendingUpdateDialog) {
            edit.closeWithAccept();
            m_pendingUpdateDialog = false;
            showUpdaterDialog();
        } else {
            LOG4CPLUS_INFO(controllerLogger(), "normal mode");
            m_scanViewer->showWindow(fullscreen());
        }
    }
    LOG4CPLUS_INFO(controllerLogger(), "reset mode");
}

void ControlWindow::editModeClosed(int closeReason)
{
    const Trace trace("void ControlWindow::editModeClosed(Ui::BaseMode::ECloseReason)");
    ScanManager& store = scanStore();
    if (closeReason == 1) {
        const Scan::Pointer active = store.getImageOriginalPtr();
        if (active && !active->getImage().isNull()) {
            m_autoSelection = m_savedSelection;
            m_autoRotation = m_savedRotation;
            emit switchToScanPreview();
        }
    } else if (closeReason == 0 || closeReason == 2) {
        store.reduceMemoryConsumption(true, false);
        const QImage selection = store.getImageSelection();
        if (!store.isMemoryOk()) {
            handleScannerError(kUiMemoryError);
            return;
        }
        if (closeReason == 2) {
            LOG_MEASUREMENT("Application", "Pressed Ctrl+C in EditMode");
            QTimer::singleShot(20, this, [this] { copySelectionToClipboard(); });
        }
        emit newScanImage();
        m_savedSelection = m_autoSelection;
        m_savedRotation = m_autoRotation;
        handOff(selection);
    }
    emit editModeClosed();
    if (m_pendingUpdateMessage) {
        m_pendingUpdateMessage = false;
        emit showMessage(m_updateMessage);
    }
}

void ControlWindow::openEditMode()
{
    if (m_parts.fileOutput)
        m_parts.fileOutput->waitForAllRunningTasks();
    traceEntering("void ControlWindow::openEditMode()");
    ScanManager& store = scanStore();
    if (!store.isScanAvailable() || !m_scanViewer) {
        LOG4CPLUS_WARN(controllerLogger(), "Why does sombody want to open EM when it is already there?");
        return;
    }
    store.reduceMemoryConsumption(false, true);
    m_scanViewer->editView().initPixmapItem();
    m_scanViewer->setMode(ViewerMode::Edit);
    LOG_MEASUREMENT("Application", "Show EditMode");
    m_scanViewer->showWindow(fullscreen());
}

void ControlWindow::closeEditMode()
{
    const Trace trace("void ControlWindow::closeEditMode()");
    if (!m_scanViewer || !m_scanViewer->isVisible() || m_updaterWaitsForScan)
        return;
    if (m_scanViewer->currentMode() == ViewerMode::Scan) {
        m_updaterWaitsForScan = true;
        emit inScanMode(true);
    } else if (m_scanViewer->currentMode() == ViewerMode::Edit) {
        m_scanViewer->editView().closeWithAccept();
    }
}

void ControlWindow::cleanImage()
{
    scanStore().cleanLastScan();
    emit newScanImage();
    emit clearPreview(Utilities::safeFileName(pb_utilities::ConfigUi().filenamePrefix()));
    emit signalReInitUi();
}

void ControlWindow::openImage(const QString& path)
{
    if (!path.isEmpty()) {
        const scans::OpenedImage opened = scans::readOpenedImage(path, scans::largestScanPixels());
        // A damaged file (a cut-off PNG, text named .png) decodes to nothing:
        // it is refused like a too large one, the scan before it kept.
        if (opened.refused || opened.image.isNull()) {
            const QString name = QFileInfo(path).fileName();
            QString text = opened.error.isEmpty() ? tr("%1 cannot be opened.").arg(name) : opened.error;
            if (!opened.refused)
                text += QLatin1Char(' ') + tr("The file may be damaged: open another image.");
            LOG4CPLUS_WARN(controllerLogger(), "An opened image was refused: " << opened.error.toStdString());
            emit showIntegratedMessage(text, false, false);
            restoreCursors();
            m_scanAllowed = true;
            return;
        }
        ScanManager& store = scanStore();
        m_recordings->forget();
        store.addScan(opened.image);
        if (store.isMemoryOk()) {
            if (m_scanViewer)
                m_scanViewer->editView().setNewScan();
            // The opened image as a whole is what goes to output.
            store.updateImageSelectionSimple();
            editModeClosed(0);
        } else {
            handleScannerError(kUiMemoryError);
        }
    }
    restoreCursors();
    m_scanAllowed = true;
}

void ControlWindow::openFile(const QString& file)
{
    if (!QFileInfo::exists(file)) {
        m_scanAllowed = true;
        return;
    }
    if (m_config)
        m_config->set(configUi::savePath, QFileInfo(file).absolutePath());
    switch (openFileAction(file)) {
    case OpenFileAction::InstallXpak:
        emit installXpak(file);
        break;
    case OpenFileAction::InstallXskn:
        emit installXskn(file);
        break;
    case OpenFileAction::Image:
        openImage(file);
        break;
    }
}

// ---- scan output ----

QString ControlWindow::saveWorkFolder() const
{
    return QDir(m_parts.tempDir).absoluteFilePath(QStringLiteral("Saving"));
}

QString ControlWindow::previewRoot() const
{
    return QDir(m_parts.tempDir).absoluteFilePath(QStringLiteral("FilePreview_"));
}

void ControlWindow::preparePreviewBasePath()
{
    pb_utilities::ConfigUi config;
    QString folder = Utilities::safeFileName(config.scansDirectory());
    const bool history = config.get(configUi::enableScanHistory, true).toBool();
    if (!history) {
        QDir().mkpath(previewRoot() + QDir::separator() + folder);
        return;
    }
    QString prefix = Utilities::safeFileName(config.filenamePrefix());
    const bool fresh = Utilities::nextScanFileName(prefix, folder, true);
    config.set(configUi::filenamePrefix, prefix);
    config.set(configUi::scansDirectory, folder);
    if (!fresh) {
        Utilities::deleteRecursive(previewRoot());
        QDir().mkpath(previewRoot());
    }
    const QString folderPath = previewRoot() + QDir::separator() + folder;
    QDir().mkpath(folderPath);
    m_previewBasePath = QDir(folderPath).absolutePath() + QDir::separator() + prefix;
}

void ControlWindow::handOff(const QImage& selection)
{
    preparePreviewBasePath();
    const pb_utilities::ConfigUi config;
    emit clearPreview(Utilities::safeFileName(config.filenamePrefix()));
    m_ocrText.clear();
    if (!m_parts.fileOutput)
        return;
    // What the cancelled recognition would have written never comes.
    saveWaitingFiles(true);
    m_parts.fileOutput->cancelOcrTasks();
    m_previewQualities = {config.jpegQuality(), config.pngQuality()};
    m_parts.fileOutput->setJpegQuality(m_previewQualities.first);
    m_parts.fileOutput->setPngQuality(m_previewQualities.second);
    m_parts.fileOutput->startProcessing(selection, m_previewBasePath);
}

void ControlWindow::reprocessCurrentScan()
{
    ScanManager& store = scanStore();
    if (!store.isScanAvailable())
        return;
    emit newScanImage();
    handOff(store.getImageSelection());
}

void ControlWindow::onProcessingDone(const QString& path, int type)
{
    constexpr int kPlainText = 4;
    if (type == kPlainText) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            m_ocrText.clear();
            QTextStream in(&file);
            while (!in.atEnd())
                m_ocrText += in.readLine() + QLatin1Char('\n');
            logOcrStatistics();
        }
    }
    emit newFormatAvailable(path, type);
    saveWaitingFiles(false);
}

void ControlWindow::onProcessingFailed(const QString& /*path*/, int /*type*/)
{
    saveWaitingFiles(false);
}

void ControlWindow::logOcrStatistics()
{
    if (!Logging::Secret::measurementEnabled)
        return;
    const pb_utilities::ConfigGlobal machine;
    const OcrTextStatistics statistics = ocrTextStatistics(m_ocrText);
    LOG_MEASUREMENT("OCR", "Active OCR:", machine.activeOcr(), machine.activeOcrVersion());
    LOG_MEASUREMENT("OCR", "Enabled languages:", pb_utilities::ConfigUi().ocrLanguages());
    LOG_MEASUREMENT("OCR", "Word count:", statistics.words);
    LOG_MEASUREMENT("OCR", "Character count (no whitespaces):", statistics.charactersWithoutWhiteSpace);
    LOG_MEASUREMENT("OCR", "Character count (no whitespaces and punctuation):",
        statistics.charactersWithoutWhiteSpaceOrPunctuation);
}

void ControlWindow::onImageSavingDone(const QString& /*path*/, int /*type*/)
{
    emit showIntegratedMessage(tr("Saving successful"), false, false);
}

void ControlWindow::onImageSavingFailed()
{
    emit showIntegratedMessage(tr("Saving failed"), false, false);
}

void ControlWindow::saveDocumentAs(const QString& fileName)
{
    emit showIntegratedMessage(tr("Saving..."), false, false);
    const QString candidate = m_previewBasePath + QLatin1Char('.') + QFileInfo(fileName).suffix();
    // While recognition runs its output is still to come: the save waits for
    // it instead of holding the window (and a second recognition) up.
    if (!QFileInfo::exists(candidate) && m_parts.fileOutput && m_parts.fileOutput->isRecognising()) {
        LOG4CPLUS_INFO(
            controllerLogger(), "Saving at \"" << fileName.toStdString() << "\" once recognition ends");
        m_waitingSaves.append({fileName, candidate});
        return;
    }
    finishSaveAs(fileName, candidate);
}

bool ControlWindow::isCurrentOutput(const QString& candidate) const
{
    if (!QFileInfo::exists(candidate))
        return false;
    // The images are made with the quality settings: one made before they
    // changed is not what a save now would write.
    const QString suffix = QFileInfo(candidate).suffix().toLower();
    if (suffix != QLatin1String("jpg") && suffix != QLatin1String("png"))
        return true;
    const pb_utilities::ConfigUi config;
    return m_previewQualities == qMakePair(config.jpegQuality(), config.pngQuality());
}

void ControlWindow::saveWaitingFiles(bool all)
{
    const bool recognising = m_parts.fileOutput && m_parts.fileOutput->isRecognising();
    const QList<QPair<QString, QString>> waiting = m_waitingSaves;
    m_waitingSaves.clear();
    for (const auto& [fileName, candidate] : waiting) {
        if (all || !recognising || QFileInfo::exists(candidate))
            finishSaveAs(fileName, candidate);
        else
            m_waitingSaves.append({fileName, candidate});
    }
}

void ControlWindow::finishSaveAs(const QString& fileName, const QString& candidate)
{
    // The user's existing file is replaced only by a complete new one.
    QString error;
    bool diskFull = false;
    bool saved = false;
    // A page carries its pictures beside it under its own name, never a
    // reference into the preview, which the next scan replaces.
    const bool page = QFileInfo(fileName).suffix().compare(QLatin1String("html"), Qt::CaseInsensitive) == 0;
    if (isCurrentOutput(candidate)) {
        saved = page ? scans::copyHtmlWithPictures(candidate, fileName, nullptr, &error)
                     : copyFileSafely(candidate, fileName, &error, &diskFull);
    } else if (m_parts.fileOutput) {
        const QImage selection = scanStore().getImageSelection();
        const pb_utilities::ConfigUi config;
        m_parts.fileOutput->setJpegQuality(config.jpegQuality());
        m_parts.fileOutput->setPngQuality(config.pngQuality());
        SafeCopy copy;
        if (page)
            copy = [](const QString& written, const QString& target, QString* why) {
                QStringList pictures;
                const bool copied = scans::copyHtmlWithPictures(written, target, &pictures, why);
                for (const QString& picture : pictures)
                    QFile::remove(picture); // the written page's own, in the work folder
                return copied;
            };
        saved = !selection.isNull()
            && replaceFileSafely(
                fileName, saveWorkFolder(),
                [&](const QString& path) { return m_parts.fileOutput->saveAs(selection, path); }, &error,
                &diskFull, copy);
    }
    pb_utilities::ConfigUi().set(configUi::savePath, QFileInfo(fileName).absolutePath());
    if (saved) {
        QFile::setPermissions(fileName, QFile::permissions(fileName) | QFileDevice::WriteUser);
        LOG4CPLUS_INFO(
            controllerLogger(), "File was successfully saved at: \"" << fileName.toStdString() << "\"");
        emit showIntegratedMessage(tr("Saving successful"), false, false);
    } else {
        LOG4CPLUS_WARN(controllerLogger(),
            "File could not be saved at: \"" << fileName.toStdString() << "\" " << error.toStdString());
        emit showIntegratedMessage(diskFull
                ? tr("Saving failed: the disk is full. Free some space or choose another folder.")
                : tr("Saving failed"),
            false, false);
    }
}

void ControlWindow::copySelectionToClipboard()
{
    LOG4CPLUS_INFO(controllerLogger(), "In ControlWindow::copySelectionToClipboard()");
    ScanManager& store = scanStore();
    const QImage selection = store.getImageSelection();
    store.reduceMemoryConsumption(true, false);
    if (!store.isMemoryOk()) {
        handleScannerError(kUiMemoryError);
        return;
    }
    Filer::Clipboard::copyImage(selection);
}

void ControlWindow::copyTxtToClipboard()
{
    LOG4CPLUS_INFO(controllerLogger(), "In ControlWindow::copyTxtToClipboard()");
    LOG_MEASUREMENT("Application", "Copy txt to clipboard");
    Filer::Clipboard::copyText(m_ocrText);
}

// ---- messages ----

void ControlWindow::messageAvailable(const QString& message)
{
    // The one check of such messages: what it refuses reaches no installer.
    const InstanceRequest request = classifyInstanceMessage(message);
    switch (request.kind) {
    case InstanceRequest::EKind_Show:
        if (m_mainWidget) {
            m_mainWidget->show();
            m_mainWidget->activateWindow();
        }
        break;
    case InstanceRequest::EKind_ExtensionPackage:
        requestPackage(MessageAction::InstallXpak, request.path);
        break;
    case InstanceRequest::EKind_SkinPackage:
        requestPackage(MessageAction::InstallXskn, request.path);
        break;
    case InstanceRequest::EKind_Refused:
        LOG4CPLUS_WARN(controllerLogger(),
            "Refused a message of a later start: " << message.toStdString() << " (" << request.reason.toStdString()
                                                   << ")");
        break;
    }
}

void ControlWindow::requestPackage(MessageAction action, const QString& path)
{
    if (action == MessageAction::InstallXpak)
        emit installXpak(path);
    else if (action == MessageAction::InstallXskn)
        emit installXskn(path);
}

void ControlWindow::slotFileOpen(const QString& path)
{
    LOG4CPLUS_DEBUG(controllerLogger(), "slotFileOpen \"" << path.toStdString() << "\"");
    // A file the desktop hands over passes the start-up's check of package paths too.
    const InstanceRequest request = classifyPackagePath(path);
    if (request.kind == InstanceRequest::EKind_ExtensionPackage)
        requestPackage(MessageAction::InstallXpak, request.path);
    else if (request.kind == InstanceRequest::EKind_SkinPackage)
        requestPackage(MessageAction::InstallXskn, request.path);
    else
        LOG4CPLUS_WARN(controllerLogger(),
            "Refused a file to open: " << path.toStdString() << " (" << request.reason.toStdString() << ")");
}

void ControlWindow::checkUpdateNotification(const QString& message)
{
    m_updateMessage = message;
    const ViewerMode mode = m_scanViewer ? m_scanViewer->currentMode() : ViewerMode::None;
    if (mode != ViewerMode::Scan && mode != ViewerMode::Edit)
        emit showMessage(message);
    else
        m_pendingUpdateMessage = true;
}

void ControlWindow::checkUpdateDialog()
{
    const ViewerMode mode = m_scanViewer ? m_scanViewer->currentMode() : ViewerMode::None;
    if (mode == ViewerMode::Scan) {
        m_pendingUpdateDialog = true;
        return;
    }
    if (mode == ViewerMode::Edit)
        closeEditMode();
    showUpdaterDialog();
}

void ControlWindow::showUpdaterDialog()
{
    if (m_parts.updater)
        emit showUpdateDialog(m_parts.updater->dialog());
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

void ControlWindow::showSendFeedback()
{
    if (!m_scanAllowed)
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
    if (!m_scanViewer)
        return;
    m_scanViewer->editView().retranslateUi();
    m_scanViewer->scanView().retranslateUi();
}

void ControlWindow::reInitUi()
{
    if (!m_scanViewer)
        return;
    m_scanViewer->scanView().initUi();
    m_scanViewer->editView().refreshView();
}

// ---- session activation ----

void ControlWindow::customEvent(QEvent* event)
{
    traceEntering("virtual void ControlWindow::customEvent(QEvent *)");
    const int type = event->type();
    LOG4CPLUS_INFO(controllerLogger(), "ControlWindow::customEvent type = " << type);
    LOG4CPLUS_INFO(controllerLogger(), "m_userIsActive = " << m_userIsActive);
    if (type == pb_utilities::SuspendEvent::eventType || type == pb_utilities::DisconnectEvent::eventType
        || type == pb_utilities::SessionLockEvent::eventType
        || type == pb_utilities::LogOffEvent::eventType) {
        LOG4CPLUS_INFO(controllerLogger(), "ControlWindow::customEvent deactivateUser");
        ++m_userIsActive;
        deactivateUser();
        event->accept();
        return;
    }
    if (type == pb_utilities::ResumeEvent::eventType || type == pb_utilities::ConnectEvent::eventType
        || type == pb_utilities::SessionUnlockEvent::eventType
        || type == pb_utilities::LogOnEvent::eventType) {
        LOG4CPLUS_INFO(controllerLogger(), "ControlWindow::customEvent activateUser");
        if (m_userIsActive != 0) {
            --m_userIsActive;
            activateUser();
        }
        event->accept();
        return;
    }
    if (type == pb_utilities::DisplayChangeEvent::eventType) {
        event->accept();
        handleDisplayChange();
    } else {
        QObject::customEvent(event);
    }
    LOG4CPLUS_INFO(controllerLogger(), "Leaving virtual void ControlWindow::customEvent(QEvent *)().");
}

void ControlWindow::deactivateUser()
{
    traceEntering("void ControlWindow::deactivateUser()");
    LOG4CPLUS_INFO(controllerLogger(), "deactivateUser m_userIsActive = " << m_userIsActive);
    if (m_userIsActive != 1)
        return;
    LOG4CPLUS_INFO(controllerLogger(), "deactivateUser 1");
    if (m_engine.isScanning()) {
        LOG4CPLUS_INFO(controllerLogger(), "deactivateUser 2");
        stopScanning();
    }
    stopMachine();
    m_engineThreads.start([this] { shutdownQuillpad(); });
    LOG4CPLUS_INFO(controllerLogger(), "Leaving void ControlWindow::deactivateUser()().");
}

void ControlWindow::stopMachine()
{
    if (!m_machine)
        return;
    try {
        m_machine->stop();
    } catch (const std::exception& e) {
        LOG4CPLUS_ERROR(controllerLogger(), "Stopping the device-connection machine failed: " << e.what());
    }
}

void ControlWindow::activateUser()
{
    traceEntering("void ControlWindow::activateUser()");
    LOG4CPLUS_INFO(controllerLogger(), "activateUser m_userIsActive = " << m_userIsActive);
    if (m_userIsActive != 0)
        return;
    newMachine();
    m_engineThreads.start([this] { initializingQuillpad(); });
    LOG4CPLUS_INFO(controllerLogger(), "Leaving void ControlWindow::activateUser()().");
}

void ControlWindow::handleDisplayChange()
{
    const bool scanning = m_engine.isScanning();
    if (scanning) {
        LOG4CPLUS_INFO(controllerLogger(), "Forced scanner to stop.");
        m_engine.stopScan();
    }
    if (!m_scanViewer)
        return;
    m_scanViewer->applyFullscreen(fullscreen());
    if (scanning)
        m_scanViewer->hide();
    else if (m_scanViewer->isVisible())
        m_scanViewer->showWindow(fullscreen());
}

// ---- helpers ----

void ControlWindow::restoreCursors()
{
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}

void ControlWindow::removeTempFiles()
{
    QDir temp(m_parts.tempDir);
    if (!temp.exists())
        return;
    for (const QString& name : temp.entryList(QDir::Files))
        temp.remove(name);
}

QString ControlWindow::windowTitle() const
{
    return m_parts.windowTitle ? m_parts.windowTitle() : QCoreApplication::applicationName();
}

bool ControlWindow::fullscreen() const
{
    return pb_utilities::ConfigUi().fullscreen();
}

} // namespace shell
