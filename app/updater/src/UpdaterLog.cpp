/*
 * Defines the updater's logger accessors from one macro, which pairs a function name with a logger
 * name; to add one, write a macro line here and a declaration in the header.
 */
#include "UpdaterLog.h"

namespace updater {

// The static local is made at the first call, guarded by the language against two threads at once,
// so a logger is fetched only when it is first needed.
#define QP_UPDATER_LOGGER(function, name)                                                                    \
    const log4cplus::Logger& function()                                                                      \
    {                                                                                                        \
        static const log4cplus::Logger logger = Logging::Secret::getLogger(name);                            \
        return logger;                                                                                       \
    }

// Dots in a name form a log4cplus hierarchy: settings for Ui.Updater do not reach the names under
// Ui.UpdaterVelmor.
QP_UPDATER_LOGGER(componentInfoLog, "Ui.Updater.ComponentInfo")
QP_UPDATER_LOGGER(systemInfoLog, "Ui.Updater.SystemInfo")
QP_UPDATER_LOGGER(updateInfoLog, "Ui.Updater.UpdateInfo")
QP_UPDATER_LOGGER(updaterLog, "Ui.Updater.Updater")
QP_UPDATER_LOGGER(requesterLog, "Ui.Updater.StandardRequester")
QP_UPDATER_LOGGER(downloaderLog, "Ui.Updater.StandardDownloader")
QP_UPDATER_LOGGER(installerLog, "Ui.Updater.StandardInstaller")
QP_UPDATER_LOGGER(toolsLog, "Ui.Updater.Tools")
QP_UPDATER_LOGGER(managerLog, "Ui.Updater.UpdaterManager")
QP_UPDATER_LOGGER(xpakInstallerLog, "Ui.UpdaterVelmor.XpakInstaller")
QP_UPDATER_LOGGER(xsknInstallerLog, "Ui.UpdaterVelmor.XsknInstaller")
QP_UPDATER_LOGGER(pkgInstallerLog, "Ui.UpdaterVelmor.PkgInstaller")
QP_UPDATER_LOGGER(appBundleInstallerLog, "Ui.UpdaterVelmor.AppBundleInstaller")
QP_UPDATER_LOGGER(zippedApplicationLog, "Ui.UpdaterVelmor.ZippedApplication")
QP_UPDATER_LOGGER(relaunchInstallerLog, "Ui.UpdaterVelmor.RelaunchInstaller")

#undef QP_UPDATER_LOGGER

} // namespace updater
