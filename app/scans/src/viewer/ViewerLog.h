#pragma once

#include "veneer/Logger.h"

namespace scans_detail {

// The viewer window and the idle mode.
inline const log4cplus::Logger& viewerLogger()
{
    static const log4cplus::Logger logger = Logging::Secret::getLogger("Ui.ScanViewer");
    return logger;
}

} // namespace scans_detail
