#pragma once

#include "device/scanner/ScannerTypes.h"

#include <shared_mutex>

namespace Hal {

class HalVantor;

// Leads the scanner API's callbacks to one HAL. The API's callbacks hold the
// route, not the HAL, so they may outlive it: once cut, nothing reaches the
// HAL, and cutting waits for the calls under way.
class HalCallbackRoute {
public:
    explicit HalCallbackRoute(HalVantor& hal);

    void cut();

    void frame(const velmor::FrameRecord* frame);
    void button(const char* hardwareId, int button, int state);
    void connectionEvent(const char* hardwareId, int event);

private:
    std::shared_mutex m_lock;
    HalVantor* m_hal; // guarded by m_lock; null once cut
};

} // namespace Hal
