/*
 * Gives the including sources one logger, created on first use, and a helper that logs a direction
 * and a signature at info level.
 */
#pragma once

#include "veneer/Logger.h"
#include "veneer/QLogger.h"

#include <log4cplus/logger.h>
#include <log4cplus/loggingmacros.h>

namespace shell {

inline log4cplus::Logger& mainWindowLogger()
{
    static log4cplus::Logger instance = Logging::Secret::getLogger("Ui.Demo");
    return instance;
}

inline void mainWindowTrace(const char* direction, const char* signature)
{
    LOG4CPLUS_INFO(mainWindowLogger(), direction << " " << signature << "().");
}

} // namespace shell
