#pragma once

#include "veneer/QLogger.h"

namespace packages {

// The logger of the package tools.
const log4cplus::Logger& moduleToolsLogger();

} // namespace packages
