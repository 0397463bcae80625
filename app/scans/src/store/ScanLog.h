#pragma once

#include "veneer/Logger.h"

namespace scans_detail {

// The loggers of the scan side: the scans and the store log under one name.
inline const log4cplus::Logger& storeLogger()
{
    static const log4cplus::Logger logger = Logging::Secret::getLogger("Ui.ScanManager");
    return logger;
}

// The saving threads and their manager.
inline const log4cplus::Logger& saveThreadLogger()
{
    static const log4cplus::Logger logger = Logging::Secret::getLogger("Ui.SaveThread");
    return logger;
}

inline const log4cplus::Logger& saveDialogLogger()
{
    static const log4cplus::Logger logger = Logging::Secret::getLogger("Ui.SaveDialog");
    return logger;
}

inline const log4cplus::Logger& printDialogLogger()
{
    static const log4cplus::Logger logger = Logging::Secret::getLogger("Ui.PrintDialog");
    return logger;
}

inline const log4cplus::Logger& fileTransferLogger()
{
    static const log4cplus::Logger logger = Logging::Secret::getLogger("Ui.Filer");
    return logger;
}

} // namespace scans_detail
