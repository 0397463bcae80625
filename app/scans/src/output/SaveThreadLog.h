/*
 * Hands out one shared log4cplus logger, looked up on the first call.
 */
#pragma once

#include "veneer/Logger.h"

namespace scans_detail {

inline const log4cplus::Logger& saveThreadLogger()
{
    static const log4cplus::Logger logger = Logging::Secret::getLogger("Ui.SaveThread");
    return logger;
}

} // namespace scans_detail
