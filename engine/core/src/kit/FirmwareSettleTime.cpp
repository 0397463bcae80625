#include "core/kit/FirmwareSettleTime.h"

#include <atomic>

namespace velmor {

namespace {
std::atomic<std::chrono::milliseconds::rep> g_settleMilliseconds{1000};
}

std::chrono::milliseconds firmwareSettleTime()
{
    return std::chrono::milliseconds(g_settleMilliseconds.load());
}

void setFirmwareSettleTime(std::chrono::milliseconds wait)
{
    g_settleMilliseconds = wait.count();
}

} // namespace velmor
