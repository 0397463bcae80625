#include "shell/device/Device.h"

#include "presence/BluezPresenceSource.h"
#include "veneer/ErrorCodes.h"

#include <chrono>
#include <cstdint>
#include <utility>
#include <vector>

namespace {

constexpr const char kProductPrefix[] = "Quillpad";

// Attempts while the scanner is not connected at the Bluetooth level: the
// counter starts at 1 with every start of the thread and attempts are made
// while it is below this.
constexpr std::uint8_t kAttemptLimit = 4;

} // namespace

Device::Device()
    : Device(std::make_shared<platform::presence::BluezPresenceSource>())
{
}

Device::Device(std::shared_ptr<platform::presence::PresenceSource> source, Wait wait)
    : m_source(source ? std::move(source) : std::make_shared<platform::presence::BluezPresenceSource>())
    , m_wait(std::move(wait))
{
}

Device::~Device()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    setStopFlag(true);
    if (m_thread) {
        if (m_thread->get_id() == std::this_thread::get_id())
            m_thread->detach();
        else
            m_thread->join();
        m_thread.reset();
    }
    m_held = false;
}

void Device::start(bool force)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_held && !force)
        return;
    m_held = false;
    bool ended = false;
    {
        std::lock_guard<std::mutex> flags(m_flagMutex);
        m_stopRequested = false;
        ended = m_ended;
    }
    // A thread asked to end from inside itself, that is gone by now.
    if (m_thread && ended) {
        m_thread->join();
        m_thread.reset();
    }
    if (!m_thread) {
        {
            std::lock_guard<std::mutex> flags(m_flagMutex);
            m_ended = false;
        }
        m_thread = std::make_unique<std::thread>(&Device::run, this);
    }
}

void Device::stop(bool hold)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    setStopFlag(true);
    if (m_thread && m_thread->get_id() != std::this_thread::get_id()) {
        m_thread->join();
        m_thread.reset();
    }
    m_held = hold;
}

void Device::requestStop()
{
    setStopFlag(true);
}

bool Device::isRunning() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_thread != nullptr;
}

bool Device::isHeld() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_held;
}

void Device::setCallback(Callback callback)
{
    std::lock_guard<std::mutex> lock(m_callbackMutex);
    m_callback = std::move(callback);
}

Device::Callback Device::currentCallback() const
{
    std::lock_guard<std::mutex> lock(m_callbackMutex);
    return m_callback;
}

std::string Device::address() const
{
    std::lock_guard<std::mutex> lock(m_addressMutex);
    return m_address;
}

bool Device::hasProductPrefix(const platform::presence::PairedDevice& device)
{
    return device.name.compare(0, sizeof(kProductPrefix) - 1, kProductPrefix) == 0;
}

int Device::isBluetoothOn()
{
    return m_source->isPowered() ? pb_utilities::ErrorCodes::LIFE_IS_PEACHY
                                 : pb_utilities::ErrorCodes::UNCLASSIFIED_GENERIC_ERROR;
}

int Device::findPairedDevice()
{
    // Asked outside the lock: the stack may take its time to answer.
    std::vector<platform::presence::PairedDevice> paired = m_source->pairedDevices();
    std::lock_guard<std::mutex> lock(m_addressMutex);
    m_scanner.reset();
    for (platform::presence::PairedDevice& device : paired) {
        if (hasProductPrefix(device)) {
            m_address = device.address;
            m_scanner = std::move(device);
            return pb_utilities::ErrorCodes::LIFE_IS_PEACHY;
        }
    }
    return pb_utilities::ErrorCodes::UNCLASSIFIED_GENERIC_ERROR;
}

void Device::setStopFlag(bool stop)
{
    {
        std::lock_guard<std::mutex> flags(m_flagMutex);
        m_stopRequested = stop;
    }
    m_wake.notify_all();
}

bool Device::shouldEnd()
{
    std::lock_guard<std::mutex> flags(m_flagMutex);
    if (m_stopRequested)
        m_ended = true;
    return m_ended;
}

void Device::sleepSeconds(unsigned seconds)
{
    if (m_wait) {
        m_wait(seconds);
        return;
    }
    std::unique_lock<std::mutex> flags(m_flagMutex);
    m_wake.wait_for(flags, std::chrono::seconds(seconds), [this] { return m_stopRequested.load(); });
}

void Device::run()
{
    m_monitorThread = std::this_thread::get_id();
    if (shouldEnd())
        return;
    std::uint8_t attempt = 1;
    while (true) {
        const Callback report = currentCallback();
        if (!report) {
            sleepSeconds(1);
        } else if (isBluetoothOn() != pb_utilities::ErrorCodes::LIFE_IS_PEACHY) {
            report(EDeviceState_NetworkOff);
            if (shouldEnd())
                return;
            sleepSeconds(1);
        } else {
            report(EDeviceState_NetworkOn);
            if (findPairedDevice() != pb_utilities::ErrorCodes::LIFE_IS_PEACHY) {
                report(EDeviceState_PairingLost);
                sleepSeconds(2);
            } else {
                report(EDeviceState_PairingDone);
                std::optional<platform::presence::PairedDevice> scanner;
                {
                    std::lock_guard<std::mutex> lock(m_addressMutex);
                    scanner = m_scanner;
                }
                if ((scanner && m_source->isConnected(*scanner)) || attempt < kAttemptLimit) {
                    report(EDeviceState_DeviceFound);
                    if (shouldEnd())
                        return;
                    report(EDeviceState_ConnectAttempt);
                    // Saturates: only "below the limit" matters.
                    if (attempt < kAttemptLimit)
                        ++attempt;
                    sleepSeconds(3);
                } else {
                    report(EDeviceState_DeviceLost);
                    sleepSeconds(2);
                }
            }
        }
        if (shouldEnd())
            return;
    }
}
