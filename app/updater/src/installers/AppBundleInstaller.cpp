#include "updater/AppBundleInstaller.h"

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
    const QFileInfo file(path);
    if (!file.exists()) {
        QLOG_WARN(zippedApplicationLog()) << "update doesn't exist:" << path;
        return false;
    }
    if (!file.isReadable()) {
        QLOG_WARN(zippedApplicationLog()) << "update is not readable:" << path;
        return false;
    }
    if (!path.endsWith(QLatin1String(".zip"), Qt::CaseSensitive)) {
        QLOG_WARN(zippedApplicationLog()) << "update is not zipped:" << path;
        return false;
    }
    QLOG_INFO(zippedApplicationLog()) << "Installing the application update through the relaunch installer";
    QLOG_INFO(zippedApplicationLog()) << "updatePath: " << path;
    RelaunchInstaller installer(m_host);
    return installer.install(path);
}

} // namespace updater
