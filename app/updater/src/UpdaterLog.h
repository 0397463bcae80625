#pragma once

#include "veneer/Logger.h"
#include "veneer/QLogger.h"

namespace updater {

// The updater's loggers, each taken once by name.
const log4cplus::Logger& componentInfoLog();
const log4cplus::Logger& systemInfoLog();
const log4cplus::Logger& updateInfoLog();
const log4cplus::Logger& updaterLog();
const log4cplus::Logger& requesterLog();
const log4cplus::Logger& downloaderLog();
const log4cplus::Logger& installerLog();
const log4cplus::Logger& toolsLog();
const log4cplus::Logger& managerLog();

} // namespace updater
