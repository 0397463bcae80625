#include "extensions/ModuleToolsPackageTools.h"

#include "ExtensionLog.h"

#include "veneer/packages/ModuleTools.h"

QString ModuleToolsPackageTools::moduleID(const QString& package)
{
    return ModuleTools::moduleID(package);
}

bool ModuleToolsPackageTools::moduleOcr(const QString& package)
{
    return ModuleTools::moduleOcr(package);
}

bool ModuleToolsPackageTools::moduleFolderGlobal(const QString& package)
{
    return ModuleTools::moduleFolderGlobal(package);
}

int ModuleToolsPackageTools::installModule(const QString& package, bool checkVersion, bool placeGlobally)
{
    return ModuleTools::installModule(package, checkVersion, placeGlobally);
}

QStringList ModuleToolsPackageTools::getModulesListForInstallation()
{
    return ModuleTools::getModulesListForInstallation();
}

bool ModuleToolsPackageTools::checkPlatform(const QString& platform)
{
    return ModuleTools::checkPlatform(platform);
}

bool ModuleToolsPackageTools::checkApiVersion(const QString& apiVersion)
{
    return ModuleTools::checkApiVersion(apiVersion);
}

bool ModuleToolsPackageTools::uninstallModuleGlobal(const QString& id)
{
    QLOG_WARN(extensions::managerLogger())
        << "A module installed for all users cannot be removed from here:" << id;
    return false;
}
