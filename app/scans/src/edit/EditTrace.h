#pragma once

#include "tools/EditLog.h"

#include "veneer/QLogger.h"

namespace scans_detail {

// "Entering <signature>()." on the edit scene's logger.
inline void traceEntering(const char* signature)
{
    QLOG_INFO(editLogger()) << "Entering " << signature << "().";
}

inline void traceLeaving(const char* signature)
{
    QLOG_INFO(editLogger()) << "Leaving " << signature << "().";
}

} // namespace scans_detail
