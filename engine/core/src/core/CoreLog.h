/*
 * Gives the Core sources one log tag and the shared logger.
 */
#pragma once

#include <foundation/logging/BaseLogger.h>

namespace Core::detail {

inline constexpr const char* kCoreLogTag = "./desk/core/Core";

inline BaseLogger& coreLog()
{
    return LoggerSingleton::instance();
}

} // namespace Core::detail
