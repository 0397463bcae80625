#pragma once

#include "services/usage/UtilizationLogger.h"
#include "veneer/Logger.h"

#include <QString>

namespace scans_detail {

// The edit scene and its items log under one name.
inline const log4cplus::Logger& editLogger()
{
    static const log4cplus::Logger logger = Logging::Secret::getLogger("Ui.EditMode");
    return logger;
}

} // namespace scans_detail

// A usage line of the edit scene, written once per run of equal lines so
// that a drag or a repaint leaves one line.
#define LOG_EDIT_USAGE_ONCE(text) LOG_MEASUREMENT_CHANGED(QStringLiteral("EditMode"), text)
// A usage line of the edit scene that breaks any run of repeated lines.
#define LOG_EDIT_USAGE(text) LOG_MEASUREMENT(QStringLiteral("EditMode"), text)
