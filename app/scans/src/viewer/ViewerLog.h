#pragma once

#include "veneer/Logger.h"

namespace scans_detail {

// The loggers of the viewer side, one per area.
#define QP_SCANS_LOGGER(function, name)                                                                      \
    inline const log4cplus::Logger& function()                                                               \
    {                                                                                                        \
        static const log4cplus::Logger logger = Logging::Secret::getLogger(name);                            \
        return logger;                                                                                       \
    }

// The viewer window.
QP_SCANS_LOGGER(viewerLogger, "Ui.ScanViewer")
// The live-scan scene and its lift-off guidance.
QP_SCANS_LOGGER(scanModeLogger, "Ui.ScanMode")
QP_SCANS_LOGGER(liftOffLogger, "Ui.LiftOffLayer")
// The passport pages.
QP_SCANS_LOGGER(passportLogger, "Ui.PassportViewMode")

#undef QP_SCANS_LOGGER

} // namespace scans_detail
