#pragma once

#include <chrono>

namespace velmor {

// How long a freshly connected scanner is left alone before its firmware is
// replaced: one second, so that the link's start-up traffic has died down.
// Process-wide; tests shorten it.
std::chrono::milliseconds firmwareSettleTime();
void setFirmwareSettleTime(std::chrono::milliseconds wait);

} // namespace velmor
