/*
 * Keeps the live view, the engine and the cursor in step from a scan's request to its end. A
 * button press stops a running scan or, if allowed, starts one; start() then forbids the next
 * until allow() is called, an empty scan is reported or the engine turns out not to have started.
 * Reports of the scan's course come in through engineNotification(), while engineRunning() only
 * sets an atomic flag that start() checks.
 */
#include "ScanControl.h"

#include "ControllerHelpers.h"
#include "ControllerLog.h"
#include "shell/controller/ControllerTables.h"
#include "shell/controller/ScanRecordings.h"

#include "core/kit/Quillpad.h"
#include "scans/store/ScanManager.h"
#include "veneer/ConfigUi.h"

#include <QCoreApplication>
#include <QCursor>
#include <QTimer>

namespace shell {

ScanControl::ScanControl(Parts parts, QObject* parent)
    : QObject(parent)
    , m_parts(std::move(parts))
{
}

void ScanControl::buttonPressed()
{
    traceEntering("void ControlWindow::scanButtonPress()");
    if (m_parts.engine.isScanning()) {
        stop();
        return;
    }
    // Without this, the flag left by the previous scan would make tryToClose() ignore the next
    // request.
    m_closePending = false;
    // m_allowed has three states. It starts as indeterminate, for which this test is false, so the
    // first press does start a scan; only a definite false leads to the message.
    if (!m_allowed) {
        const QString title = m_parts.title();
        const QString message = QCoreApplication::translate(
            "shell::ControlWindow", "Please close the most recent %0 window before scanning.")
                                    .replace(QLatin1String("%0"), title);
        emit showTrayMessage(title, message, QSystemTrayIcon::Information);
        return;
    }
    LOG4CPLUS_DEBUG(controllerLogger(),
        "Start scan, initiated with scan button press (not known yet if single swipe or regular scan)");
    start();
}

void ScanControl::start()
{
    traceEntering("void ControlWindow::startScanning()");
    m_allowed = false;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const pb_utilities::ConfigUi config;
    Viewer* viewer = m_parts.viewer.get();
    if (viewer) {
        viewer->scanView().readPainterType(config.enableOpenGLRendering());
        viewer->setMode(ViewerMode::Scan);
    }
    if (m_parts.fileOutput)
        m_parts.fileOutput->waitForAllRunningTasks();
    m_parts.store.reduceMemoryConsumption(true, true);
    // This stacks a second override cursor on the wait cursor; both have to be popped before the
    // normal cursor returns.
    QGuiApplication::setOverrideCursor(Qt::BlankCursor);
    if (viewer) {
        if (!viewer->isVisible())
            viewer->showWindow(config.fullscreen());
        viewer->scanView().start();
    }
    // Cleared before startScan(), because the report may arrive while that call is still running
    // and clearing it afterwards would lose it.
    m_runningReported.store(false);
    m_parts.recordings.scanStarted();
    m_parts.engine.startScan(velmor::ScanSettings{1, scanResolutionLevel(config.scanResolution())}, true);
    // The engine reports a started scan before startScan returns; without
    // that report it ignored the request (no preview surface yet, no
    // scanner): give the cursor and the scanner back and say so.
    if (!m_runningReported.load() && !m_parts.engine.isScanning()) {
        LOG4CPLUS_WARN(controllerLogger(), "The engine did not start the scan");
        restoreOverrideCursors();
        if (m_parts.viewer)
            m_parts.viewer->scanView().stop();
        m_allowed = true;
        emit showMessage(QCoreApplication::translate("shell::ControlWindow",
            "The scan could not be started. Please make sure the scanner is connected and try again."));
    }
}

void ScanControl::stop()
{
    LOG4CPLUS_INFO(controllerLogger(), "stopScanning");
    if (!m_parts.engine.isScanning())
        return;
    LOG4CPLUS_INFO(controllerLogger(), "stopScanning stop!!!");
    if (m_parts.viewer)
        m_parts.viewer->scanView().stop();
    m_parts.engine.stopScan();
}

void ScanControl::tryToClose()
{
    // The flag stays set after the timer has fired, so repeated requests during one scan schedule
    // a single stop.
    if (m_closePending)
        return;
    m_closePending = true;
    QTimer::singleShot(500, this, [this] { stop(); });
}

void ScanControl::engineNotification(velmor::ENotif notification)
{
    ScanView* scan = m_parts.viewer ? &m_parts.viewer->scanView() : nullptr;
    switch (notification) {
    case velmor::ENotif_ButtonPressed:
        buttonPressed();
        break;
    case velmor::ENotif_LiftOff:
        if (scan)
            scan->liftOff();
        break;
    case velmor::ENotif_TouchDown:
        if (scan)
            scan->touchDown();
        break;
    // Only the view is stopped here. Unlike after an empty scan, m_allowed keeps its value, as a
    // result may still have to be handled.
    case velmor::ENotif_StopConnectionLost:
    case velmor::ENotif_StopLiftOff:
    case velmor::ENotif_StopBufferFull:
        if (scan)
            scan->stop();
        break;
    case velmor::ENotif_StopEmptyScan:
        restoreOverrideCursors();
        if (scan)
            scan->stop();
        if (m_parts.viewer)
            m_parts.viewer->editView().closeWithCancel();
        m_allowed = true;
        break;
    case velmor::ENotif_TrackingRegained:
        if (scan)
            scan->resumeScanning();
        break;
    default:
        break;
    }
}

bool ScanControl::isReady() const
{
    // Stricter than the check in buttonPressed(): an indeterminate m_allowed gives false here, so
    // this reports ready only after a definite permission.
    return bool(m_allowed == true) && !m_parts.engine.isScanning();
}

void ScanControl::displayChanged()
{
    // Read before stopScan() can change it; the value later decides whether the viewer is hidden
    // or shown anew.
    const bool scanning = m_parts.engine.isScanning();
    if (scanning) {
        LOG4CPLUS_INFO(controllerLogger(), "Forced scanner to stop.");
        m_parts.engine.stopScan();
    }
    Viewer* viewer = m_parts.viewer.get();
    if (!viewer)
        return;
    viewer->applyFullscreen(fullscreenSetting());
    if (scanning)
        viewer->hide();
    else if (viewer->isVisible())
        viewer->showWindow(fullscreenSetting());
}

} // namespace shell
