#include "updater/AppBundleInstaller.h"

#include "InstallerChecks.h"
#include "UpdaterLog.h"

#include <QFileInfo>

namespace updater {

AppBundleInstaller::AppBundleInstaller(QObject* parent)
    : AbstractModuleInstaller(parent)
{
}

bool AppBundleInstaller::install(const QString& filePath)
{
    QLOG_INFO(appBundleInstallerLog()) << "Starting installation of " << filePath;
    if (installZippedApplication(filePath)) {
        QLOG_INFO(appBundleInstallerLog()) << "Installation success " << filePath;
        return true;
    }
    emit error(QStringLiteral("App bundle could not be updated"));
    return false;
}

bool AppBundleInstaller::installZippedApplication(const QString& path)
{
    if (!passesFileChecks(zippedApplicationLog(), path, ".zip",
            {"update doesn't exist:", "update is not readable:", "update is not zipped:"}))
        return false;
    QLOG_INFO(zippedApplicationLog()) << "Installing the application update through the relaunch installer";
    QLOG_INFO(zippedApplicationLog()) << "updatePath: " << path;
    RelaunchInstaller installer(m_host);
    return installer.install(path);
}

} // namespace updater
