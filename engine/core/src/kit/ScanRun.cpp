#include "core/kit/StateMachine.h"

#include "core/kit/QuillpadData.h"

#include "foundation/logging/BaseLogger.h"

namespace velmor {

namespace {
BaseLogger& logger()
{
    return LoggerSingleton::instance();
}
} // namespace

// A scan's start: the core's scan loop is started for the EvStartScan that
// entered the state. A failed start posts a stop carrying the engine-failure
// error, processed once ScanPaused has been entered.
void EngineRunning::startRun()
{
    CallbackListenerQuillpad* listener = context<Initialized>().listener();
    if (listener == nullptr) {
        logMissingListener();
        return;
    }
    const auto* start = dynamic_cast<const EvStartScan*>(triggering_event());
    if (start == nullptr) {
        logger().logError(
            kMachineLogTag, "EngineRunning not triggered by EvStartScan. This should not happen");
        return;
    }
    m_settings = start->settings;
    m_flag = start->flag;

    Quillpad::Data& data = outermost_context().data();
    if (data.core->start(false) != 0) {
        post_event(EvStopScan::forFailure(EError_EngineFailure));
        logger().logError(kMachineLogTag, "Could not start the engine");
        return;
    }
    data.scanning = true;
    listener->coreStateChanged(ECoreState_EngineRunning);
}

// A scan's completion, whatever leaves the state: the core is stopped and the
// scan handed over. Without a baked image the application hears of an empty
// scan.
void EngineRunning::completeRun()
{
    CallbackListenerQuillpad* listener = context<Initialized>().listener();
    if (listener == nullptr) {
        logMissingListener();
        return;
    }
    Quillpad::Data& data = outermost_context().data();
    data.scanning = false;
    if (data.core->stop() != 0)
        logger().logError(kMachineLogTag, "Could not stop engine.");
    listener->eventNotification(ENotif_StopEmptyScan);
    listener->coreStateChanged(ECoreState_EngineIdle);
}

} // namespace velmor
