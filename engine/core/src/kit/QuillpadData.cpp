#include "core/kit/QuillpadData.h"

#include "core/kit/Events.h"

#include <boost/make_shared.hpp>

namespace velmor {

namespace {

// The core's scan-state codes.
enum EScanStateCode {
    kOff = 0,
    kScanning = 1,
    kLiftoff = 2,
    kSearchHotspot = 3,
    kLiftoffTimeout = 5,
    kLiftoffError = 6,
    kBufferFull = 7,
    kConnectionLost = 8,
    kError = 9,
    kLiftOffAtStart = 10,
    kUnused = 11,
    kFirstValidImage = 12,
    kLowFrameRate = 13,
};

template <typename Event, typename... Args> EventPtr makeEvent(Args&&... args)
{
    return boost::make_shared<const Event>(std::forward<Args>(args)...);
}

} // namespace

Quillpad::Data::Data(const CoreFactory& coreFactory, OcrMachineFactory ocrFactory)
    : configuration(std::make_shared<core::Configuration>())
    , core(coreFactory(configuration))
    , machine(this)
    , glMachine(this)
    , ocrMachineFactory(std::move(ocrFactory))
{
    scanStateCallback = [this](int scanState) { onScanStateChanged(scanState); };
    coreScanStateCallback = [this](int scanState) { onScanStateChanged(scanState); };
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
    std::lock_guard<std::mutex> lock(m_configLock);
    m_config = std::move(copy);
}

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

void Quillpad::Data::onScanStateChanged(int scanState)
{
    switch (scanState) {
    case kOff:
    case kUnused:
        return;
    case kScanning:
        machine.post(makeEvent<EvTrackingSuccess>());
        return;
    case kLiftoff:
        machine.post(makeEvent<EvPauseScan>(ENotif_LiftOff));
        return;
    case kSearchHotspot:
        machine.post(makeEvent<EvResumeScan>(ENotif_TouchDown));
        return;
    case kLiftoffTimeout:
        machine.post(makeEvent<EvPauseScan>(ENotif_TrackingLost));
        machine.post(makeEvent<EvResumeScan>(ENotif_None));
        return;
    case kLiftoffError:
        machine.processEvent(EvStopScan::forReason(ENotif_StopLiftOff));
        return;
    case kBufferFull:
        machine.processEvent(EvStopScan::forReason(ENotif_StopBufferFull));
        return;
    case kConnectionLost:
        machine.processEvent(EvStopScan::forReason(ENotif_StopConnectionLost));
        machine.post(makeEvent<EvDisconnectFromDevice>());
        return;
    case kLiftOffAtStart:
        machine.post(makeEvent<EvStopScan>(EvStopScan::forReason(ENotif_StopEmptyScan)));
        return;
    case kFirstValidImage:
        machine.post(makeEvent<EvResumeScan>(ENotif_None));
        machine.post(makeEvent<EvTrackingSuccess>());
        return;
    case kLowFrameRate:
        if (CallbackListenerQuillpad* current = listener())
            current->eventNotification(ENotif_LowFrameRate);
        return;
    case kError:
    default:
        // Every code without a meaning of its own is an engine failure.
        machine.post(makeEvent<EvStopScan>(EvStopScan::forFailure(EError_EngineFailure)));
        return;
    }
}

} // namespace velmor
