/*
 * Holds the state the facade and its machines share, and translates the core's scan states into
 * machine events. Configuration, log target and OCR machine each have their own lock, and readers
 * take shared copies so that no lock is held while they work. The flags stopReported,
 * firstImageReported and disconnectQueued make repeated reports from different threads count once;
 * startRun clears the first two for each scan, and entering Connected clears the third.
 */
#include "core/kit/QuillpadData.h"

#include "core/kit/Events.h"

#include "core/core/ScanState.h"

#include <boost/make_shared.hpp>

namespace velmor {

namespace {

using Code = Core::ScanState::EScanState;

// Queued events are processed after the caller has returned, so they are built on the heap and
// shared.
template <typename Event, typename... Args> EventPtr makeEvent(Args&&... args)
{
    return boost::make_shared<const Event>(std::forward<Args>(args)...);
}

} // namespace

// The core gets the same configuration object that initialize fills later, so it can see those
// values without being rebuilt. A factory that returns null is covered by the core without a
// device, which lets the other code use core unchecked.
Quillpad::Data::Data(const CoreFactory& coreFactory, OcrMachineFactory ocrFactory)
    : configuration(std::make_shared<core::Configuration>())
    , core(coreFactory(configuration))
    , machine(this)
    , glMachine(this)
    , ocrMachineFactory(std::move(ocrFactory))
{
    if (!core)
        core = makeCoreWithoutDevice();
    scanStateCallback = [this](int scanState) { onScanStateChanged(scanState); };
    // Stops reported by the core itself are queued. Processed in place, they would run
    // completeRun, and with it core.stop(), from inside the core's own callback.
    coreScanStateCallback = [this](int scanState) { onScanStateChanged(scanState, true); };
    core->setScanStateCallback(coreScanStateCallback);
}

Quillpad::Data::~Data()
{
    // The core may outlive this object through other owners: it must no
    // longer report into it.
    core->setScanStateCallback({});
}

void Quillpad::Data::storeConfig(const QuillpadConfig& newConfig)
{
    auto copy = std::make_shared<const QuillpadConfig>(newConfig);
    CallbackListenerQuillpad* const listener = copy->listener;
    // Keeps the two updates together: otherwise, of two concurrent calls, one could leave its
    // configuration and the other its listener in the log target.
    const std::lock_guard<std::mutex> store(m_storeLock);
    {
        const std::lock_guard<std::mutex> lock(m_configLock);
        m_config = std::move(copy);
    }
    // Outside the configuration lock: a listener being handed a log line may
    // ask the facade for its configuration.
    m_logTarget->set(listener);
}

// The exclusive lock waits for deliveries in progress, so the old listener is no longer in use for
// log lines when this returns.
void Quillpad::Data::LogTarget::set(CallbackListenerQuillpad* listener)
{
    const std::unique_lock<std::shared_mutex> lock(m_mutex);
    m_listener = listener;
}

// The shared lock lets several threads deliver at once and is held during the listener's call. A
// listener must not call initialize from there, as set would need the lock its own thread holds.
void Quillpad::Data::LogTarget::forward(std::string line) const
{
    const std::shared_lock<std::shared_mutex> lock(m_mutex);
    if (!m_listener)
        return;
    m_listener->logRecievedString(std::move(line));
}

// Null until the first storeConfig; a copy already handed out stays unchanged when a newer
// configuration is stored.
std::shared_ptr<const QuillpadConfig> Quillpad::Data::configCopy() const
{
    std::lock_guard<std::mutex> lock(m_configLock);
    return m_config;
}

CallbackListenerQuillpad* Quillpad::Data::listener() const
{
    std::lock_guard<std::mutex> lock(m_configLock);
    return m_config ? m_config->listener : nullptr;
}

std::shared_ptr<OcrMachineAccess> Quillpad::Data::ocrMachineCopy() const
{
    std::lock_guard<std::mutex> lock(m_ocrLock);
    return m_ocrMachine;
}

void Quillpad::Data::replaceOcrMachine(std::shared_ptr<OcrMachineAccess> ocrMachine)
{
    std::shared_ptr<OcrMachineAccess> previous;
    {
        std::lock_guard<std::mutex> lock(m_ocrLock);
        previous = std::move(m_ocrMachine);
        m_ocrMachine = std::move(ocrMachine);
    }
    // The previous machine goes when its last user lets go, outside the lock.
}

// After a scan has ended, stopReported is already true, so a lost link then queues the disconnect
// alone.
void Quillpad::Data::onConnectionLost()
{
    if (!stopReported.exchange(true))
        machine.post(makeEvent<EvStopScan>(EvStopScan::forReason(ENotif_StopConnectionLost)));
    queueDisconnect();
}

void Quillpad::Data::queueDisconnect()
{
    if (!disconnectQueued.exchange(true))
        machine.post(makeEvent<EvDisconnectFromDevice>());
}

// The first reason wins. If a full buffer is followed by a lift-off error, the second call returns
// false and the listener hears of the full buffer alone.
bool Quillpad::Data::stopFor(ENotif reason, bool queued)
{
    if (stopReported.exchange(true))
        return false;
    if (queued)
        machine.post(makeEvent<EvStopScan>(EvStopScan::forReason(reason)));
    else
        machine.processEvent(EvStopScan::forReason(reason));
    return true;
}

void Quillpad::Data::onScanStateChanged(int scanState, bool fromCore)
{
    switch (scanState) {
    case Code::EScanState_Off:
    case 11: // reserved, never reported
        return;
    case Code::EScanState_Scanning:
        machine.post(makeEvent<EvTrackingSuccess>());
        return;
    case Code::EScanState_Liftoff:
        machine.post(makeEvent<EvPauseScan>(ENotif_LiftOff));
        return;
    case Code::EScanState_SearchHotspot:
        machine.post(makeEvent<EvResumeScan>(ENotif_TouchDown));
        return;
    case Code::EScanState_LiftoffTimeout:
        // The pause carries the notice; the resume carries ENotif_None, so the listener is told
        // once.
        machine.post(makeEvent<EvPauseScan>(ENotif_TrackingLost));
        machine.post(makeEvent<EvResumeScan>(ENotif_None));
        return;
    case Code::EScanState_LiftoffError:
        stopFor(ENotif_StopLiftOff, fromCore);
        return;
    case Code::EScanState_BufferFull:
        stopFor(ENotif_StopBufferFull, fromCore);
        return;
    case Code::EScanState_ConnectionLost:
        // The disconnect is queued behind the stop, so the scan is completed before the device is
        // closed.
        if (stopFor(ENotif_StopConnectionLost, fromCore))
            queueDisconnect();
        return;
    case Code::EScanState_LiftOffAtStart:
        machine.post(makeEvent<EvStopScan>(EvStopScan::forReason(ENotif_StopEmptyScan)));
        return;
    case Code::EScanState_FirstValidImage:
        // Later reports in the same scan are ignored, so they cannot resume a scan the user has
        // since paused by lifting the scanner.
        if (firstImageReported.exchange(true))
            return;
        machine.post(makeEvent<EvResumeScan>(ENotif_None));
        machine.post(makeEvent<EvTrackingSuccess>());
        return;
    case Code::EScanState_LowFrameRate:
        // A notice without a change of state, so it goes straight to the listener on the reporting
        // thread.
        if (CallbackListenerQuillpad* current = listener())
            current->eventNotification(ENotif_LowFrameRate);
        return;
    case Code::EScanState_Error:
    default:
        // Every code without a meaning of its own is an engine failure.
        machine.post(makeEvent<EvStopScan>(EvStopScan::forFailure(EError_EngineFailure)));
        return;
    }
}

} // namespace velmor
