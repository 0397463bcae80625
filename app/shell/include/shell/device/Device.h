#pragma once

#include "shell/device/DeviceState.h"

#include "presence/PresenceSource.h"

#include <boost/function.hpp>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

// The Bluetooth presence monitor: a thread that looks at the host's Bluetooth
// stack every one to three seconds and reports what it sees to a callback,
// one EDeviceState per observation (levels, not changes: a pass repeats what
// the last one said):
//
//   Bluetooth off                              1            wait 1 s
//   on, no paired scanner                      2, 3         wait 2 s
//   paired scanner, connected or attempts left 2, 5, 7, 9   wait 3 s
//   paired scanner, not connected, none left   2, 5, 6      wait 2 s
//
// The scanner is the first paired device whose name begins with "Quillpad";
// its address is kept for the connection attempts. Each start of the thread
// allows three attempts (reports 9) while the scanner is not connected at the
// Bluetooth level; after that the monitor attempts again only once it is.
//
// A stop with hold keeps the monitor stopped against starts without force
// (engine shutdown, user inactive, firmware upgrade); a start with force
// clears the hold. Reports are synchronous calls on the monitor thread.
class Device {
public:
    using Callback = boost::function<void(EDeviceState)>;
    // Waits between passes, `seconds` long; the monitor looks at its stop
    // flag right after. Empty: a real wait that a stop cuts short.
    using Wait = std::function<void(unsigned seconds)>;

    // BlueZ on the system bus, real waits.
    Device();
    explicit Device(std::shared_ptr<platform::presence::PresenceSource> source, Wait wait = Wait());
    // Stops the thread and waits for it.
    ~Device();
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    // Starts the thread unless held (force clears the hold); a running thread
    // only has its stop request cleared. The thread's system error propagates
    // when it cannot be created.
    void start(bool force);
    // Stops the thread and waits for it to end, then sets the hold to `hold`.
    // Called from the monitor thread itself, it only asks the thread to end.
    void stop(bool hold);
    // Asks the thread to end after its current step without waiting for it,
    // for callers that hold a lock the monitor thread may be waiting for; a
    // stop() afterwards waits for the end.
    void requestStop();
    bool stopRequested() const { return m_stopRequested.load(); }
    // Whether the caller is the monitor thread and has been asked to stop:
    // what it reports now is old news.
    bool isStoppingMonitorThread() const
    {
        return m_stopRequested.load() && m_monitorThread.load() == std::this_thread::get_id();
    }
    bool isRunning() const;
    bool isHeld() const;

    // Assign before the first start; the thread takes the current callback at
    // the beginning of each pass.
    void setCallback(Callback callback);
    Callback callback() const { return currentCallback(); }
    // The address of the scanner found last (empty before the first find).
    std::string address() const;

    // Whether a device's name marks it as the scanner.
    static bool hasProductPrefix(const platform::presence::PairedDevice& device);
    // LIFE_IS_PEACHY for yes, UNCLASSIFIED_GENERIC_ERROR for no.
    int isBluetoothOn();
    int findPairedDevice();

private:
    void run();
    void sleepSeconds(unsigned seconds);
    // Whether the thread is to end now; once it says yes the thread ends
    // without a further step, so start() knows to make a new one.
    bool shouldEnd();
    void setStopFlag(bool stop);
    Callback currentCallback() const;

    std::shared_ptr<platform::presence::PresenceSource> m_source;
    Wait m_wait;

    std::string m_address;
    std::optional<platform::presence::PairedDevice> m_scanner; // found by the last search
    mutable std::mutex m_addressMutex;

    std::unique_ptr<std::thread> m_thread;
    mutable std::mutex m_mutex; // starting and stopping: m_thread, m_held
    bool m_held = false;

    Callback m_callback;
    mutable std::mutex m_callbackMutex;

    // The stop request and the thread's decision to end are taken under this
    // lock (never held while waiting for anything else).
    std::mutex m_flagMutex;
    std::condition_variable m_wake;
    std::atomic<bool> m_stopRequested{false};
    std::atomic<std::thread::id> m_monitorThread{};
    bool m_ended = false;
};
