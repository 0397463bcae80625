/*
 * Passes scanner callbacks to the HAL under a shared lock, so several can run at once, until cut
 * takes the exclusive lock and clears the pointer.
 */
#include "HalCallbackRoute.h"

#include "device/hal/HalVantor.h"

#include <mutex>

namespace Hal {

HalCallbackRoute::HalCallbackRoute(HalVantor& hal)
    : m_hal(&hal)
{
}

void HalCallbackRoute::cut()
{
    // Must not run inside a callback on the same thread: that thread already holds the lock shared
    // and would wait for itself.
    std::unique_lock<std::shared_mutex> lock(m_lock);
    m_hal = nullptr;
}

void HalCallbackRoute::frame(const velmor::FrameRecord* frame)
{
    std::shared_lock<std::shared_mutex> lock(m_lock);
    if (m_hal && frame)
        m_hal->handleFrame(frame);
}

void HalCallbackRoute::button(const char* hardwareId, int button, int state)
{
    std::shared_lock<std::shared_mutex> lock(m_lock);
    if (m_hal)
        m_hal->handleButton(hardwareId, button, state);
}

void HalCallbackRoute::connectionEvent(const char* hardwareId, int event)
{
    std::shared_lock<std::shared_mutex> lock(m_lock);
    if (m_hal)
        m_hal->handleConnectionEvent(hardwareId, event);
}

} // namespace Hal
