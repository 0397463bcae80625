/*
 * Declares one accessor per logger, so that the updater's sources share the objects defined in
 * UpdaterLog.cpp; each returns a reference to a static object, so callers need not copy it or care
 * for its lifetime.
 */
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
const log4cplus::Logger& xpakInstallerLog();
const log4cplus::Logger& xsknInstallerLog();
const log4cplus::Logger& pkgInstallerLog();
const log4cplus::Logger& appBundleInstallerLog();
const log4cplus::Logger& zippedApplicationLog();
const log4cplus::Logger& relaunchInstallerLog();

} // namespace updater
