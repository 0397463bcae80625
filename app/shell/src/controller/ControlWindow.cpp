/*
 * Acts as the QObject front of the controller: signals, slots and engine listener calls come in
 * here, and almost all of them pass straight to a part held by ControllerAssembly. The constructor
 * fills in missing parts and builds the assembly, init() then starts the viewer, the engine and
 * the device machine, and the destructor takes them down in a fixed order. Engine reports take two
 * steps, a listener operation into the bridge and a slot such as processNotification() on this
 * object's thread. What stays here is the wiring between signals, the lifetime of m_config and a
 * few guards.
 */
#include "shell/controller/ControlWindow.h"

#include "ControllerAssembly.h"
#include "ControllerLog.h"
#include "shell/controller/ProxySettings.h"

#include "logbook/PathsPool.h"
#include "scans/store/ScanManager.h"
#include "services/application/CustomApplication.h"
#include "veneer/ConfigKeys.h"
#include "veneer/ConfigUi.h"

#include <QCoreApplication>
#include <QDebug>
#include <QEvent>
#include <QWidget>

namespace shell {

namespace {

const pb_utilities::PathsPool& paths()
{
    return *pb_utilities::GenericLazySingleton<pb_utilities::PathsPool>::instance();
}

// The store is shared by the whole process and not owned here, so the destructor empties it
// instead of deleting it.
ScanManager& scanStore()
{
    return *pb_utilities::GenericLazySingleton<ScanManager>::instance();
}

} // namespace

// `parts` is moved from in the initialiser list, so everything after that must read m_parts. The
// engine is the one handed in, or the process-wide Quillpad when that pointer is null.
ControlWindow::ControlWindow(QWidget* parent, ControllerParts parts)
    : QObject(parent)
    , m_parts(std::move(parts))
    , m_engine(m_parts.engine ? *m_parts.engine : velmor::QuillpadSingleton::getInstance())
    , m_mainWidget(parent)
{
    const Trace trace("ControlWindow::ControlWindow(QWidget *)");
    // Directories left empty take the program's own from PathsPool; one that is already set is
    // kept, so a caller can redirect, say, only the temp folder.
    if (m_parts.engineDir.isEmpty())
        m_parts.engineDir = paths().scanningEngineDir();
    if (m_parts.tempDir.isEmpty())
        m_parts.tempDir = paths().tempDir();
    if (m_parts.firmwareDir.isEmpty())
        m_parts.firmwareDir = paths().firmwareDir();
    m_extActionComponent
        = m_parts.extActions ? std::move(m_parts.extActions) : std::make_unique<ExtActionComponent>();
    m_singleSwipeComponent = m_parts.makeSingleSwipe ? m_parts.makeSingleSwipe(this) : nullptr;
    // Covers both a missing factory and a factory that returned null, so the component exists from
    // here on.
    if (!m_singleSwipeComponent)
        m_singleSwipeComponent = new SingleSwipeComponent(this);
    // The bridge of the engine's reports to the main thread, in place before
    // the engine can report anything.
    qRegisterMetaType<velmor::ENotif>("velmor::ENotif");
    // A queued signal stores copies of its arguments in an event, which Qt can do only for
    // registered types. Without these registrations, reports crossing threads would not be
    // delivered.
    qRegisterMetaType<velmor::ECoreState>("velmor::ECoreState");
    qRegisterMetaType<velmor::Image>("velmor::Image");
    connect(this, &ControlWindow::eventNotif, this, &ControlWindow::processNotification);
    connect(this, &ControlWindow::coreStateChangedNotif, this, &ControlWindow::processCoreStateChanged);
    // Always queued, even when emitted on this object's thread: getImagesForEditMode() runs from
    // the event loop, never inside the emit. The two connections above use Qt's automatic choice,
    // which is direct on the same thread and queued across threads.
    connect(this, &ControlWindow::signalScanReady, this, &ControlWindow::getImagesForEditMode,
        Qt::QueuedConnection);
    // Built last, because it is given m_parts, whose directories must be filled in by now.
    m_assembly = std::make_unique<ControllerAssembly>(*this, m_parts, m_engine, m_mainWidget, scanStore());
}

// The order matters: reports are cut off first, then the viewer closes, the output finishes and
// the machine stops, and only then are the scans cleared and the engine shut down.
ControlWindow::~ControlWindow()
{
    const Trace trace("virtual ControlWindow::~ControlWindow()");
    // From here on the facade reports nothing to this object and hands it no
    // more log lines, once any engine initialisation or shutdown under way
    // has finished.
    m_assembly->engineLife.detach();

    LOG4CPLUS_DEBUG(controllerLogger(), "control window dctor clean temp folder");
    m_assembly->output.removeTempFiles();
    LOG4CPLUS_INFO(controllerLogger(), "control window dctor delete scan viewer");
    m_assembly->viewer.close();
    LOG4CPLUS_INFO(controllerLogger(), "control window dctor delete config demo ui");
    // m_config is null when init() never ran. The first-run flag is cleared only here, so code
    // reading it sees a first run until the controller goes.
    if (m_config) {
        if (m_config->isFirstRun())
            m_config->set(configUi::isFirstRun, false);
        m_config.reset();
    }
    m_assembly->output.finish(m_parts.showClosingNotice);
    m_assembly->device.stopMachine();
    scanStore().clear();
    m_assembly->engineLife.shutdownNow();
    // The machine was stopped before the engine shutdown but is dropped only after it, so the
    // object still exists while the engine goes down.
    m_assembly->device.dropMachine();
}

// Second phase after construction. The viewer and the updater connections are in place before the
// engine starts initialising, so its first reports find them ready.
void ControlWindow::init()
{
    const Trace trace("void ControlWindow::init()");
    m_config = std::make_unique<pb_utilities::ConfigUi>();
    if (!m_crashHandler)
        LOG4CPLUS_DEBUG(controllerLogger(), "===>>> Warning: no CrashHandler installed!");
    m_assembly->output.prepare();
    applyProxySettings();
    initScanViewer();
    // Messages of a later start are checked and handled by the application
    // object alone (ScanApplication::handleInstanceMessage).
    if (auto* application = qobject_cast<System::CustomApplication*>(QCoreApplication::instance())) {
        // The cast gives null under a plain QCoreApplication; file-open requests are then simply
        // not connected.
        connect(application, &System::CustomApplication::signalFileOpen, this, &ControlWindow::slotFileOpen);
    }
    connectUpdater();
    connect(m_extActionComponent.get(), &ExtActionComponent::cleanImage, this, &ControlWindow::cleanImage);
    m_assembly->engineLife.startInitialising();
    m_assembly->device.renewMachine();
}

void ControlWindow::initScanViewer()
{
    m_assembly->viewer.rebuild();
}

// Wires both directions: the updater learns of the device connection and scan mode, and its
// messages and dialogs come back as slots here. Without an updater nothing is connected.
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
    return m_assembly->scanControl.isReady();
}
int ControlWindow::deviceState() const
{
    return m_assembly->device.state();
}
bool ControlWindow::isWifiOn()
{
    return m_assembly->device.isWifiOn();
}
const QString& ControlWindow::lastErrorMessage() const
{
    return m_assembly->errors.lastMessage();
}
const QString& ControlWindow::previewBasePath() const
{
    return m_assembly->output.basePath();
}
const QString& ControlWindow::ocrText() const
{
    return m_assembly->output.ocrText();
}
const pb_statemachine::Machine* ControlWindow::machine() const
{
    return m_assembly->device.machine();
}
QRect ControlWindow::autoSelection() const
{
    return m_assembly->intake.autoSelection();
}
float ControlWindow::autoRotation() const
{
    return m_assembly->intake.autoRotation();
}

// ---- listener operations (engine threads) and their main-thread handlers ----

void ControlWindow::errorNotification(velmor::EError error)
{
    m_assembly->bridge.errorNotification(error);
}
void ControlWindow::eventNotification(velmor::ENotif notification)
{
    m_assembly->bridge.eventNotification(notification);
}
void ControlWindow::coreStateChanged(velmor::ECoreState state)
{
    m_assembly->bridge.coreStateChanged(state);
}
void ControlWindow::firmwareUpgradeProgress(std::uint8_t percent)
{
    m_assembly->bridge.firmwareUpgradeProgress(percent);
}
void ControlWindow::scanReady(const velmor::Image& image)
{
    m_assembly->bridge.scanReady(image);
}
// The text is dropped; ocrText() answers from the output part instead.
void ControlWindow::ocrTextReady(std::string /*text*/)
{
}
void ControlWindow::logRecievedString(std::string line)
{
    m_assembly->bridge.logReceived(line);
}
void ControlWindow::processNotification(velmor::ENotif notification)
{
    m_assembly->bridge.processNotification(notification);
}
void ControlWindow::processCoreStateChanged(velmor::ECoreState state)
{
    m_assembly->bridge.processCoreStateChanged(state);
}

// ---- scan control, errors, finished scan and edit view ----

void ControlWindow::scanButtonPress()
{
    m_assembly->scanControl.buttonPressed();
}
void ControlWindow::startScanning()
{
    m_assembly->scanControl.start();
}
void ControlWindow::stopScanning()
{
    m_assembly->scanControl.stop();
}
void ControlWindow::tryToCloseScan()
{
    m_assembly->scanControl.tryToClose();
}
// WindowManager::connectScanning() names enableScanning() and disableScanning() in its template,
// so renaming either breaks that connection at compile time.
void ControlWindow::enableScanning()
{
    m_assembly->scanControl.allow();
}
void ControlWindow::disableScanning()
{
    m_assembly->scanControl.forbid();
}
void ControlWindow::handleScannerError(int errorCode)
{
    m_assembly->errors.handle(errorCode);
}
void ControlWindow::getImagesForEditMode(const velmor::Image& image)
{
    m_assembly->intake.scanArrived(image);
}
void ControlWindow::editModeClosed(int closeReason)
{
    m_assembly->intake.editClosed(closeReason);
}
void ControlWindow::openEditMode()
{
    m_assembly->intake.openEditMode();
}
void ControlWindow::closeEditMode()
{
    m_assembly->intake.closeEditMode();
}
void ControlWindow::closeScanMode()
{
    m_assembly->intake.closeScanMode();
}
void ControlWindow::cleanImage()
{
    m_assembly->intake.cleanImage();
}
void ControlWindow::openImage(const QString& path)
{
    m_assembly->intake.openImage(path);
}
void ControlWindow::openFile(const QString& file)
{
    // The flag is true from init() until the destructor resets m_config, telling the intake
    // whether the second phase has begun.
    m_assembly->intake.openFile(file, m_config != nullptr);
}

// ---- scan output ----

void ControlWindow::reprocessCurrentScan()
{
    m_assembly->output.reprocess();
}
void ControlWindow::onProcessingDone(const QString& path, int type)
{
    m_assembly->output.processingDone(path, type);
}
void ControlWindow::onProcessingFailed(const QString& path, int type)
{
    m_assembly->output.processingFailed(path, type);
}
void ControlWindow::onImageSavingDone(const QString& /*path*/, int /*type*/)
{
    m_assembly->output.imageSavingDone();
}
void ControlWindow::onImageSavingFailed()
{
    m_assembly->output.imageSavingFailed();
}
void ControlWindow::saveDocumentAs(const QString& fileName)
{
    m_assembly->output.saveAs(fileName);
}
void ControlWindow::copySelectionToClipboard()
{
    m_assembly->output.copySelectionToClipboard();
}
void ControlWindow::copyTxtToClipboard()
{
    m_assembly->output.copyTextToClipboard();
}

// ---- messages, updates and queries ----

void ControlWindow::messageAvailable(const QString& message)
{
    m_assembly->packages.messageAvailable(message);
}
void ControlWindow::slotFileOpen(const QString& path)
{
    m_assembly->packages.fileOpen(path);
}
void ControlWindow::checkUpdateNotification(const QString& message)
{
    m_assembly->intake.updateNotification(message);
}
void ControlWindow::checkUpdateDialog()
{
    m_assembly->intake.updateDialogRequested();
}

void ControlWindow::showSendFeedback()
{
    if (m_assembly->scanControl.forbidden())
        return; // a scan has started and its result is not handled yet
    qDebug() << "User feedback selected";
    // Reads a fresh ConfigUi and not m_config, so this works before init() too. Without a crash
    // handler only the log line is written.
    if (m_crashHandler)
        m_crashHandler->sendFeedback(pb_utilities::ConfigUi().alwaysOnTop());
}

bool ControlWindow::saveRecordedScan(const QString& pathToFolder)
{
    const bool saved = m_assembly->recordings.saveLast(pathToFolder);
    // The result only selects the log text here; the caller still gets it. On failure, an empty
    // last() means there was no recording, anything else that saving it failed.
    if (saved)
        LOG4CPLUS_INFO(controllerLogger(), "The recording of the last scan was saved.");
    else
        LOG4CPLUS_WARN(controllerLogger(),
            (m_assembly->recordings.last().isEmpty() ? "The last scan has no recording to save."
                                                     : "The recording of the last scan could not be saved."));
    return saved;
}

// Leaves only a trace; the teardown is the destructor's work.
void ControlWindow::slotAboutToQuit()
{
    const Trace trace("void ControlWindow::slotAboutToQuit()");
}
void ControlWindow::updateLanguage()
{
    m_assembly->viewer.retranslate();
}
void ControlWindow::reInitUi()
{
    m_assembly->viewer.reInitUi();
}

// ---- session activation ----

void ControlWindow::customEvent(QEvent* event)
{
    // Qt delivers events of type QEvent::User and above here. Those the session part handles are
    // accepted and end here; the rest go to the base class, and only they reach the log line
    // below.
    if (m_assembly->session.handle(event->type())) {
        event->accept();
        return;
    }
    QObject::customEvent(event);
    LOG4CPLUS_INFO(controllerLogger(), "Leaving virtual void ControlWindow::customEvent(QEvent *)().");
}

} // namespace shell
