#pragma once

#include "core/kit/CallbackListenerQuillpad.h"
#include "core/kit/Image.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <string>

namespace velmor {
class Quillpad;
}

namespace shell {

class DeviceConnection;
class ScanControl;

// The engine's reports on their way to the main thread: each listener
// operation (engine threads) logs and passes its report on as a signal,
// which the controller queues to the main thread; there the notifications
// reach the live view and the firmware window, and the engine's states the
// device-connection machine.
class EngineBridge : public QObject {
    Q_OBJECT
public:
    EngineBridge(velmor::Quillpad& engine, ScanControl& scanControl, DeviceConnection& device,
        QObject* parent = nullptr);

    // Engine threads.
    void errorNotification(velmor::EError error);
    void eventNotification(velmor::ENotif notification);
    void coreStateChanged(velmor::ECoreState state);
    void firmwareUpgradeProgress(std::uint8_t percent);
    void scanReady(const velmor::Image& image);
    void logReceived(const std::string& line);

    // Main thread.
    void processNotification(velmor::ENotif notification);
    void processCoreStateChanged(velmor::ECoreState state);

signals:
    void eventNotif(velmor::ENotif notification);
    void coreStateChangedNotif(velmor::ECoreState state);
    void signalScanReady(velmor::Image image);
    void quillpadConnected(const QString& vendor);

private:
    velmor::Quillpad& m_engine;
    ScanControl& m_scanControl;
    DeviceConnection& m_device;
};

} // namespace shell
