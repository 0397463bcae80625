#pragma once

#include "veneer/Logger.h"

#include <log4cplus/logger.h>

namespace dialogs {

// The application dialogs' logger.
inline log4cplus::Logger dialogsLogger()
{
    return Logging::Secret::getLogger("Ui.Demo");
}

} // namespace dialogs
