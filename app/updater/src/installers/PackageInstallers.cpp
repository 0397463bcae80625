#include "updater/PackageInstallers.h"

#include "UpdaterLog.h"

#include "logbook/GenericLazySingleton.h"
#include "logbook/PathsPool.h"
#include "veneer/packages/ModuleTools.h"
#include "veneer/skins/SkinManager.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace updater {

XpakInstaller::XpakInstaller(QObject* parent)
    : AbstractModuleInstaller(parent)
{
}

bool XpakInstaller::install(const QString& filePath)
{
    const int result = ModuleTools::installModule(filePath, false, false);
    if (result == ModuleTools::EResult_Installed)
        return true;
    const QString name = QFileInfo(filePath).baseName();
    // The stream writes the name in double quotes.
    QLOG_WARN(xpakInstallerLog()) << "Install failed to install:" << name << "returned:" << result;
    emit error(QCoreApplication::translate("XpakInstaller", "Extension %0 could not be installed").arg(name));
    return false;
}

XsknInstaller::XsknInstaller(QObject* parent)
    : AbstractModuleInstaller(parent)
{
}

bool XsknInstaller::install(const QString& filePath)
{
    // The skin manager unpacks into a private folder below this one.
    QDir().mkpath(pb_utilities::GenericLazySingleton<pb_utilities::PathsPool>::instance()->tempDir());
    if (SkinManager::instance()->installSkin(filePath))
        return true;
    QLOG_ERROR(xsknInstallerLog()) << "Skin could not be installed: " << filePath;
    emit error(QCoreApplication::translate("XsknInstaller", "Skin %0 could not be installed")
                   .arg(QFileInfo(filePath).baseName()));
    return false;
}

} // namespace updater
