#pragma once

#include "veneer/Logger.h"

#include <log4cplus/logger.h>

namespace pb_utilities::detail {

// The logger of the image store, fetched once.
inline const log4cplus::Logger& imageStoreLogger()
{
    static const log4cplus::Logger logger = Logging::Secret::getLogger("Utilities.MemmapImage");
    return logger;
}

} // namespace pb_utilities::detail
