/*
 * Supplies the two loggers used by the live scan, each fetched on the first call and then kept for
 * the life of the program.
 */
#pragma once

#include "veneer/Logger.h"

namespace scans_detail {

// The live-scan scene.
inline const log4cplus::Logger& scanModeLogger()
{
    static const log4cplus::Logger logger = Logging::Secret::getLogger("Ui.ScanMode");
    return logger;
}

// Its lift-off guidance.
inline const log4cplus::Logger& liftOffLogger()
{
    static const log4cplus::Logger logger = Logging::Secret::getLogger("Ui.LiftOffLayer");
    return logger;
}

} // namespace scans_detail
