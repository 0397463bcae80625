#pragma once

#include "foundation/logging/BaseLogger.h"

namespace Hal {

constexpr const char* kHalTag = "./desktop/hal/Driver.Vantor.HalVantor";

inline BaseLogger& halLog()
{
    return LoggerSingleton::instance();
}

} // namespace Hal
