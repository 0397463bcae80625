#pragma once

#include "veneer/Logger.h"
#include "veneer/QLogger.h"

// The host's two loggers: controllers, threads and components write to
// "Ui.Demo", the manager (discovery and installation included) to
// "Ui.ExtensionsManager".
namespace extensions {

inline log4cplus::Logger& demoLogger()
{
    static log4cplus::Logger logger = Logging::Secret::getLogger("Ui.Demo");
    return logger;
}

inline log4cplus::Logger& managerLogger()
{
    static log4cplus::Logger logger = Logging::Secret::getLogger("Ui.ExtensionsManager");
    return logger;
}

} // namespace extensions
