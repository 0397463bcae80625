#pragma once

#include "veneer/Logger.h"

namespace scans_detail {

// The scan store's logger; the scans and the store log under one name.
inline const log4cplus::Logger& storeLogger()
{
    static const log4cplus::Logger logger = Logging::Secret::getLogger("Ui.ScanManager");
    return logger;
}

} // namespace scans_detail
