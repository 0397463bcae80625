/*
 * Carries the engine's reports from its threads to the main thread. The listener methods log and,
 * for events, states and scans, emit a signal; processNotification and processCoreStateChanged
 * then do the main-thread half of the work. Two reports skip that detour and act at once on the
 * engine's thread: a running engine is told to scanControl, and upgrade progress to the device
 * connection.
 */
#include "EngineBridge.h"

#include "ControllerHelpers.h"
#include "ControllerLog.h"
#include "DeviceConnection.h"
#include "ScanControl.h"

#include "core/kit/Quillpad.h"

#include <QThread>

namespace shell {

EngineBridge::EngineBridge(
    velmor::Quillpad& engine, ScanControl& scanControl, DeviceConnection& device, QObject* parent)
    : QObject(parent)
    , m_engine(engine)
    , m_scanControl(scanControl)
    , m_device(device)
{
}

// Errors end in the log here; no signal is emitted for them.
void EngineBridge::errorNotification(velmor::EError error)
{
    const Trace trace("virtual void ControlWindow::errorNotification(velmor::EError)");
    LOG4CPLUS_INFO(controllerLogger(), "errorNotification error = " << static_cast<int>(error));
}

void EngineBridge::eventNotification(velmor::ENotif notification)
{
    const Trace trace("virtual void ControlWindow::eventNotification(velmor::ENotif)");
    emit eventNotif(notification);
    LOG4CPLUS_INFO(controllerLogger(), "eventNotification notification = " << static_cast<int>(notification));
}

void EngineBridge::coreStateChanged(velmor::ECoreState state)
{
    const Trace trace("virtual void ControlWindow::coreStateChanged(velmor::ECoreState)");
    LOG4CPLUS_INFO(controllerLogger(), "coreStateChanged " << static_cast<int>(state));
    // Called directly on the engine's thread and before the signal, so scanControl knows of the
    // running engine before the main thread handles the queued state.
    if (state == velmor::ECoreState_EngineRunning)
        m_scanControl.engineRunning();
    emit coreStateChangedNotif(state);
}

void EngineBridge::firmwareUpgradeProgress(std::uint8_t percent)
{
    // Without the cast, the 8-bit number would be logged as a character.
    LOG4CPLUS_INFO(
        controllerLogger(), "ControlWindow::firmwareUpgradeProgress = " << static_cast<int>(percent));
    m_device.firmwareProgress(percent);
}

// The cursor removal is posted before the signal is emitted, which keeps it ahead of the image in
// the main thread's queue. With the bridge as context, the posted call is dropped if the bridge is
// destroyed first.
void EngineBridge::scanReady(const velmor::Image& image)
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

void EngineBridge::logReceived(const std::string& line)
{
    LOG4CPLUS_INFO(controllerLogger(), "ControlWindow::logRecievedString: " << line);
}

void EngineBridge::processNotification(velmor::ENotif notification)
{
    const Trace trace("void ControlWindow::processNotification(velmor::ENotif)");
    LOG4CPLUS_INFO(
        controllerLogger(), "processNotification notification = " << static_cast<int>(notification));
    // Sends exactly the three upgrade notifications to the device connection, which relies on
    // that, and all others to the live view.
    if (notification == velmor::ENotif_FirmwareUpgradeStarted
        || notification == velmor::ENotif_FirmwareUpgradeSucceeded
        || notification == velmor::ENotif_FirmwareUpgradeFailed)
        m_device.firmwareUpgrade(notification);
    else
        m_scanControl.engineNotification(notification);
}

void EngineBridge::processCoreStateChanged(velmor::ECoreState state)
{
    const Trace trace("void ControlWindow::processCoreStateChanged(velmor::ECoreState)");
    LOG4CPLUS_INFO(controllerLogger(), "processCoreStateChanged notification = " << static_cast<int>(state));
    // The machine gets the state before the vendor is announced, so quillpadConnected is emitted
    // after the connect event has been posted.
    m_device.postEngineState(state);
    if (state == velmor::ECoreState_Connected)
        emit quillpadConnected(QString::fromStdString(m_engine.getVendor()));
}

} // namespace shell
