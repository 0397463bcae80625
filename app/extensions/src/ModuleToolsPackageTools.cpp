#include "extensions/ModuleToolsPackageTools.h"

#include "ExtensionLog.h"

#include "elevation/ElevatedCommands.h"
#include "elevation/PkexecCommands.h"
#include "veneer/packages/ModuleTools.h"

ModuleToolsPackageTools::ModuleToolsPackageTools(
    std::shared_ptr<platform::elevation::ElevatedCommands> commands)
    : m_commands(commands ? std::move(commands) : std::make_shared<platform::elevation::PkexecCommands>())
{
}

ModuleToolsPackageTools::~ModuleToolsPackageTools() = default;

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
    using Outcome = platform::elevation::ElevatedResult::Outcome;
    const platform::elevation::ElevatedResult result = m_commands->removeModule(id);
    if (result.outcome == Outcome::NotAuthorised)
        QLOG_WARN(extensions::managerLogger())
            << "The administrator right to remove" << id << "was not granted:" << result.message;
    else if (!result.done())
        QLOG_WARN(extensions::managerLogger())
            << "The administrator helper could not remove" << id << ":" << result.message;
    return result.done();
}
