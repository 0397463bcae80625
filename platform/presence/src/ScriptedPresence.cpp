/*
 * Keeps a presence source and a Wi-Fi radio purely in memory, so that their state is set by calls
 * and not by hardware. Some methods script the state and the others answer from it; each object
 * guards its own state with a mutex, so the two sides may run on different threads. The address of
 * a device doubles as its handle, which is how an entry from pairedDevices() finds its way back in
 * isConnected().
 */
#include "presence/ScriptedPresence.h"

#include <utility>

namespace platform {
namespace presence {

void ScriptedPresenceSource::setPowered(bool powered)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_powered = powered;
}

void ScriptedPresenceSource::setPaired(std::vector<Device> devices)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_devices = std::move(devices);
}

void ScriptedPresenceSource::pair(Device device)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_devices.push_back(std::move(device));
}

// Changes every entry with this address; an unknown address changes nothing.
void ScriptedPresenceSource::setConnected(const std::string& address, bool connected)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (Device& device : m_devices) {
        if (device.address == address)
            device.connected = connected;
    }
}

bool ScriptedPresenceSource::isPowered()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_powered;
}

std::vector<PairedDevice> ScriptedPresenceSource::pairedDevices()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<PairedDevice> devices;
    for (const Device& device : m_devices)
        devices.push_back({device.name, device.address, device.address});
    return devices;
}

// Looks the handle up at the time of the call, so an entry listed earlier still sees a later
// setConnected(). An unknown handle counts as not connected, and among duplicates the first entry
// decides.
bool ScriptedPresenceSource::isConnected(const PairedDevice& device)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const Device& paired : m_devices) {
        if (paired.address == device.handle)
            return paired.connected;
    }
    return false;
}

void ScriptedWifiRadio::setOn(bool on)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_on = on;
}

bool ScriptedWifiRadio::isOn()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_on;
}

// A non-empty text makes setEnabled() fail with it; an empty one lifts the refusal.
void ScriptedWifiRadio::refuseChanges(std::string error)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_refusal = std::move(error);
}

// Works the same way for reads, including readRadioOn(), which goes through readEnabled().
void ScriptedWifiRadio::failReads(std::string error)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_readFailure = std::move(error);
}

int ScriptedWifiRadio::changeRequests()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_changeRequests;
}

bool ScriptedWifiRadio::readEnabled(bool& on, std::string& error)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_readFailure.empty()) {
        error = m_readFailure;
        return false;
    }
    on = m_on;
    return true;
}

void ScriptedWifiRadio::setDevicePresent(bool present)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_devicePresent = present;
}

bool ScriptedWifiRadio::readRadioOn(bool& on, std::string& error)
{
    // Must come before the lock below: readEnabled() takes the same non-recursive mutex and would
    // deadlock if it were already held here.
    if (!readEnabled(on, error))
        return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    on = on && m_devicePresent;
    return true;
}

bool ScriptedWifiRadio::setEnabled(bool on, std::string& error)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Counted ahead of the refusal check, so refused attempts show up in changeRequests() as well.
    ++m_changeRequests;
    if (!m_refusal.empty()) {
        error = m_refusal;
        return false;
    }
    m_on = on;
    return true;
}

} // namespace presence
} // namespace platform
