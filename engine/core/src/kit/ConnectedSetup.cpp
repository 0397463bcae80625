#include "core/kit/StateMachine.h"

#include "core/kit/QuillpadData.h"

namespace velmor {

// The connection's set-up: the device callbacks are bound and the engine is
// ready to scan. Opening the device itself, replay and firmware upgrade
// belong here too; a failure posts EvDisconnectFromDevice, which the machine
// processes right after this entry.
void Connected::setUpDevice(const EvConnectToDevice&)
{
    CallbackListenerQuillpad* listener = m_link->listener;
    if (listener == nullptr) {
        logMissingListener();
        return;
    }
    m_link->data->core->clearConnectionLost();
    bindDeviceCallbacks();
    listener->coreStateChanged(ECoreState_Connected);
    listener->coreStateChanged(ECoreState_EngineIdle);
}

} // namespace velmor
