/*
 * Builds the controller's parts in one constructor and joins them by callbacks and Qt signals. An
 * engine report leaves the bridge as one of the controller's own signals, while a scan the intake
 * accepts goes straight to the output. What the viewer reports calls the controller back through
 * lambdas. The session's callbacks renew the device machine and start the engine, or stop both
 * through deactivate(). Several parts keep references to earlier ones, so their order in the
 * header is part of the design.
 */
#include "ControllerAssembly.h"

#include "ControllerHelpers.h"
#include "ControllerLog.h"
#include "shell/controller/ControlWindow.h"

#include "core/kit/Quillpad.h"

#include <QCoreApplication>
#include <QDir>

namespace shell {

// Members are initialised in the header's order, whatever the order of this list: errors,
// scanControl and intake need viewer and output to exist already. The session's lambdas name
// device and engineLife, which are built after it, so they must not run before this constructor is
// done. The title is looked up at each call and falls back to the application name when
// parts.windowTitle is empty. parts.fileOutput is moved from and must not be used afterwards.
ControllerAssembly::ControllerAssembly(ControlWindow& controller, ControllerParts& parts,
    velmor::Quillpad& engine_, QWidget* mainWidget, ScanManager& store)
    : engine(engine_)
    , title([title = parts.windowTitle] { return title ? title() : QCoreApplication::applicationName(); })
    // The engine writes its logs, and its recordings of scans, here.
    , recordings(QDir(parts.engineDir).absoluteFilePath(QStringLiteral("logs")))
    , viewer({parts.makeViewer, parts.onNewViewer,
          {[&controller] { controller.scanButtonPress(); }, [&controller] { controller.tryToCloseScan(); },
              [&controller](int errorCode) { controller.handleScannerError(errorCode); },
              [&controller](int closeReason) { controller.editModeClosed(closeReason); }}})
    , output(std::move(parts.fileOutput), store, parts.tempDir)
    , errors(viewer.viewer(), store, title)
    , scanControl({engine, viewer.viewer(), output.fileOutput(), store, recordings, title})
    , intake({viewer.viewer(), store, recordings, output.fileOutput(), parts.updater})
    , packages(mainWidget)
    , session({[this] { deactivate(); },
          [this] {
              // The new machine comes first, so that states the engine reports while it starts
              // find it; postEngineState drops a state when there is no machine.
              device.renewMachine();
              engineLife.startInitialising();
          },
          [this] { scanControl.displayChanged(); }})
    // The state is reported on the presence monitor's thread: so is the signal.
    , device(engine, parts.deviceParts, parts.firmwareWindow,
          [&controller] { emit controller.onDeviceStateChange(); })
    , bridge(engine, scanControl, device)
    , engineLife(engine, controller, parts.engineDir, parts.firmwareDir,
          {[this] { device.startMonitor(); }, [this] { device.stopMonitor(); }})
{
    // These two links join the parts directly, without passing through the controller.
    QObject::connect(&intake, &ScanIntake::accepted, &output, &ScanOutput::handOff);
    QObject::connect(&intake, &ScanIntake::scanHandled, &scanControl, &ScanControl::allow);
    connectToController(controller);
}

void ControllerAssembly::connectToController(ControlWindow& controller)
{
    ControlWindow* c = &controller;
    // The engine's reports are the controller's signals on the engine's
    // threads, queued to the main thread from there.
    QObject::connect(&bridge, &EngineBridge::eventNotif, c, &ControlWindow::eventNotif, Qt::DirectConnection);
    QObject::connect(&bridge, &EngineBridge::coreStateChangedNotif, c, &ControlWindow::coreStateChangedNotif,
        Qt::DirectConnection);
    QObject::connect(
        &bridge, &EngineBridge::signalScanReady, c, &ControlWindow::signalScanReady, Qt::DirectConnection);
    // No direct connection is needed here: the bridge emits this one from processCoreStateChanged,
    // which runs on the main thread.
    QObject::connect(&bridge, &EngineBridge::quillpadConnected, c, &ControlWindow::quillpadConnected);

    QObject::connect(&scanControl, &ScanControl::showTrayMessage, c, &ControlWindow::showTrayMessage);
    QObject::connect(&scanControl, &ScanControl::showMessage, c, &ControlWindow::showMessage);

    QObject::connect(&intake, &ScanIntake::newScanImage, c, &ControlWindow::newScanImage);
    QObject::connect(&intake, &ScanIntake::switchToScanPreview, c, &ControlWindow::switchToScanPreview);
    // qOverload<> picks the overload without arguments; the controller has another that takes the
    // viewer's close reason.
    QObject::connect(&intake, &ScanIntake::editModeClosed, c, qOverload<>(&ControlWindow::editModeClosed));
    QObject::connect(&intake, &ScanIntake::inScanMode, c, &ControlWindow::inScanMode);
    QObject::connect(&intake, &ScanIntake::showMessage, c, &ControlWindow::showMessage);
    QObject::connect(&intake, &ScanIntake::showUpdateDialog, c, &ControlWindow::showUpdateDialog);
    QObject::connect(&intake, &ScanIntake::showIntegratedMessage, c, &ControlWindow::showIntegratedMessage);
    QObject::connect(&intake, &ScanIntake::clearPreview, c, &ControlWindow::clearPreview);
    QObject::connect(&intake, &ScanIntake::signalReInitUi, c, &ControlWindow::signalReInitUi);
    QObject::connect(&intake, &ScanIntake::installXpak, c, &ControlWindow::installXpak);
    QObject::connect(&intake, &ScanIntake::installXskn, c, &ControlWindow::installXskn);
    QObject::connect(&intake, &ScanIntake::copyToClipboard, c, &ControlWindow::copySelectionToClipboard);
    // The store's signal is turned into error code 8001, which errorGroup counts as Generic.
    // Passing c as context ends the connection when the controller is destroyed.
    QObject::connect(&intake, &ScanIntake::outOfMemory, c, [c] { c->handleScannerError(kUiMemoryError); });

    QObject::connect(&output, &ScanOutput::showIntegratedMessage, c, &ControlWindow::showIntegratedMessage);
    QObject::connect(&output, &ScanOutput::clearPreview, c, &ControlWindow::clearPreview);
    QObject::connect(&output, &ScanOutput::newFormatAvailable, c, &ControlWindow::newFormatAvailable);
    QObject::connect(&output, &ScanOutput::newScanImage, c, &ControlWindow::newScanImage);
    QObject::connect(&output, &ScanOutput::startFileProgress, c, &ControlWindow::startFileProgress);
    QObject::connect(&output, &ScanOutput::outOfMemory, c, [c] { c->handleScannerError(kUiMemoryError); });

    QObject::connect(&packages, &PackageRequests::installXpak, c, &ControlWindow::installXpak);
    QObject::connect(&packages, &PackageRequests::installXskn, c, &ControlWindow::installXskn);
}

// Stops things from the outside in: the scan, then the machine, then the engine both depend on.
void ControllerAssembly::deactivate()
{
    if (engine.isScanning()) {
        LOG4CPLUS_INFO(controllerLogger(), "deactivateUser 2");
        scanControl.stop();
    }
    // An exception derived from std::exception is caught and logged inside stopMachine, so the
    // engine's shutdown below is still reached.
    device.stopMachine();
    engineLife.startShuttingDown();
}

} // namespace shell
