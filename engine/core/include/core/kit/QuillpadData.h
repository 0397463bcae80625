#pragma once

#include "core/kit/CoreAccess.h"
#include "core/kit/Machine.h"
#include "core/kit/MachineGL.h"
#include "core/kit/OcrMachineAccess.h"
#include "core/kit/Quillpad.h"
#include "core/kit/QuillpadConfig.h"

#include "foundation/io/FileIO.h"
#include "foundation/json/Configuration.h"

#include <boost/signals2/connection.hpp>

#include <atomic>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>

namespace velmor {

// Everything the facade owns, and the context of its state machines: through
// it their states reach the core, the listener and the flags the facade
// answers from. onScanStateChanged turns the core's scan-state codes into
// events of the engine machine.
//
// Members are destroyed in the reverse of their order here: the machines go
// before the core and the configuration they use.
class Quillpad::Data {
public:
    // Builds the configuration, the core over it and the machines (Idle,
    // OpenGLIdle), and registers the scan-state callback with the core. The
    // event thread is not started here.
    Data(const CoreFactory& coreFactory, OcrMachineFactory ocrFactory);
    ~Data();
    Data(const Data&) = delete;
    Data& operator=(const Data&) = delete;

    // The core's scan-state codes, from whichever thread reports them. Codes
    // 6, 7 and 8 stop the scan: synchronously from the preview's draw step
    // (the caller waits for the engine mutex), queued from the core's own
    // threads, whose scan loop the stop waits for. The others are queued to
    // the event thread. The first valid frame and the stop are told once a
    // scan, whoever reports them first.
    void onScanStateChanged(int scanState, bool fromCore = false);
    // A connection lost while no scan loop runs, reported from a device
    // thread: the stop and the disconnect are both queued, so that thread
    // never waits for the engine mutex.
    void onConnectionLost();
    // Queues the disconnect of a lost link, once a connection.
    void queueDisconnect();

    // The latest configuration handed to initialize (replacing the previous
    // copy), and its listener; null before the first initialize.
    void storeConfig(const QuillpadConfig& newConfig);
    std::shared_ptr<const QuillpadConfig> configCopy() const;
    CallbackListenerQuillpad* listener() const;

    // The listener engine log lines are forwarded to. A forwarding call holds
    // the target's lock (shared, so lines of several threads still pass at
    // once) for the whole listener call, and set() takes it exclusively: once
    // set() has returned, no line reaches the previous listener, on any thread,
    // so that listener may be destroyed. The forwarding slot keeps its own
    // reference, so a line logged while the facade goes never reaches freed
    // memory. set() must not be called from inside the listener's log call.
    class LogTarget {
    public:
        void set(CallbackListenerQuillpad* listener);
        void forward(std::string line) const;

    private:
        mutable std::shared_mutex m_mutex;
        CallbackListenerQuillpad* m_listener = nullptr;
    };
    std::shared_ptr<LogTarget> logTarget() const { return m_logTarget; }

    std::shared_ptr<OcrMachineAccess> ocrMachineCopy() const;
    void replaceOcrMachine(std::shared_ptr<OcrMachineAccess> machine);

    std::shared_ptr<core::Configuration> configuration;
    std::shared_ptr<CoreAccess> core;

private:
    // The scan's stop for `reason`, unless one was told already; true when
    // this call told it.
    bool stopFor(ENotif reason, bool queued);

    mutable std::mutex m_configLock;
    std::shared_ptr<const QuillpadConfig> m_config;
    // Serialises storeConfig, so the configuration and the log target are
    // replaced together; not held while forwarding.
    std::mutex m_storeLock;
    const std::shared_ptr<LogTarget> m_logTarget = std::make_shared<LogTarget>();

public:
    CoreAccess::ScanStateCallback scanStateCallback;
    // Written by the machines under their mutexes, read without a lock.
    std::atomic<bool> glInitialized{false};
    boost::signals2::connection logConnection;
    std::atomic<bool> scanning{false};
    // The painter type the view asked for (EPainterType), handed to the core
    // when it sets a device up and before each scan.
    std::atomic<int> painterType{1};
    // Whether the running scan's first valid frame and the reason it
    // stopped have been told: the core's scan loop and the preview's draw
    // step both learn them, the listener hears each once. Cleared by a
    // scan's start, set by its end.
    std::atomic<bool> firstImageReported{true};
    std::atomic<bool> stopReported{true};
    // Whether the lost link's disconnect is queued: the device thread and
    // the scan loop may both learn of the loss, the machine disconnects once.
    // Cleared by each connection.
    std::atomic<bool> disconnectQueued{false};
    std::shared_ptr<oal::FileIO> fileIO;
    Machine machine;
    MachineGL glMachine;

private:
    mutable std::mutex m_ocrLock;
    std::shared_ptr<OcrMachineAccess> m_ocrMachine;

public:
    CoreAccess::ScanStateCallback coreScanStateCallback;
    const OcrMachineFactory ocrMachineFactory;
};

} // namespace velmor
