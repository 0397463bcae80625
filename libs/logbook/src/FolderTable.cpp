#include "FolderTable.h"

#include "logbook/Definitions.h"
#include "logbook/Paths.h"
#include "logbook/PrivateFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QtGlobal>

#include <iterator>

#ifndef QP_ALL_USERS_ROOT
#error "QP_ALL_USERS_ROOT names the all-users root (cmake/QuillpadOptions.cmake)"
#endif
#ifndef QP_PACKAGED_EXTENSIONS_DIR
#error "QP_PACKAGED_EXTENSIONS_DIR names the installed extensions' folder below the prefix"
#endif

namespace pb_utilities {
namespace Folders {

namespace {

using Paths::EScope_Global;
using Paths::EScope_User;

// Where every folder of the system lies on this platform. This table is the
// one place that says so; everything else asks the registry.
//
//   D   = $XDG_DATA_HOME/<organisation>/<application>  (Qt's AppDataLocation)
//   U   = D with the application name replaced by the product word, plus "/"
//   G   = <all-users root>/<organisation>/<application>
//   ALL = <all-users root>/<product word>
//   TMP = $XDG_CACHE_HOME/<product word>/temp/, created 0700 and owner-checked
//   C   = the current folder, which the program makes its executable's folder
//         (bin/ of the install prefix)
//
// The all-users root is the build setting QP_ALL_USERS_ROOT; the environment
// variable of the same name overrides it (tests, staged installs).
const Rule kRules[] = {
    {EFolder_TempDir, kUnscoped, EBase_PrivateTemp, ""},
    {EFolder_TempDirWithParams, kUnscoped, EBase_Literal, "%cache%/Quillpad/temp/"},
    {EFolder_DownloadDir, kUnscoped, EBase_UserProduct, "downloads"},
    {EFolder_LogDir, kUnscoped, EBase_UserProduct, "logs/app"},
    {EFolder_ScanningEngineDir, kUnscoped, EBase_UserProduct, "logs/ScanningEngine"},
    {EFolder_LogPropertyPath, kUnscoped, EBase_Literal, ":/deployment.properties.default"},
    {EFolder_ExeDir, kUnscoped, EBase_Install, ""},
    {EFolder_DynamicLibrariesDir, kUnscoped, EBase_Install, ""},
    {EFolder_FrameworksDir, kUnscoped, EBase_Install, "../lib"},
    {EFolder_QtPluginsDir, kUnscoped, EBase_Install, "../lib/quillpad/plugins"},
    {EFolder_DefaultSkinPath, kUnscoped, EBase_Install, "../share/quillpad/skin/def"},
    {EFolder_SkinsPath, kUnscoped, EBase_AllUsersProduct, "skins"},
    {EFolder_MonitoringAppPath, kUnscoped, EBase_Install, "../libexec/quillpad/Quillpad Monitoring"},
    {EFolder_ModuleInstallAppPath, kUnscoped, EBase_Install, "../libexec/quillpad/ModuleInstaller"},
    {EFolder_DataDir, kUnscoped, EBase_Literal, ""},
    {EFolder_SynthesizerDataDir, kUnscoped, EBase_Literal,
        "/synthesizer"}, // the empty data folder + "/synthesizer"
    {EFolder_OpenglSourceDir, kUnscoped, EBase_Literal, ""},
    {EFolder_ProgramFilesFolder, kUnscoped, EBase_Literal, ""},
    {EFolder_FirmwareDir, kUnscoped, EBase_Install, "../share/quillpad/firmware"},
    // The extensions that come with the program: libraries, so under lib/.
    {EFolder_PackagedExtensionsDir, kUnscoped, EBase_Install, "../" QP_PACKAGED_EXTENSIONS_DIR},
    {EFolder_ExtensionsDir, EScope_Global, EBase_AllUsers, "extensions"},
    {EFolder_ExtensionsDir, EScope_User, EBase_UserData, "extensions"},
    {EFolder_HelpDir, EScope_Global, EBase_AllUsers, "help"},
    {EFolder_HelpDir, EScope_User, EBase_UserData, "help"},
};

QString allUsersRoot()
{
    const QString fromEnvironment = qEnvironmentVariable("QP_ALL_USERS_ROOT");
    return fromEnvironment.isEmpty() ? QStringLiteral(QP_ALL_USERS_ROOT) : fromEnvironment;
}

QString join(const QString& base, const char* relative)
{
    if (*relative == '\0')
        return base;
    if (base.endsWith(QLatin1Char('/')))
        return base + QLatin1String(relative);
    return base + QLatin1Char('/') + QLatin1String(relative);
}

} // namespace

const Rule* rulesBegin()
{
    return std::begin(kRules);
}

const Rule* rulesEnd()
{
    return std::end(kRules);
}

Bases computeBases()
{
    const QString product = QLatin1String(Definitions::applicationName_VevoVu);
    const QString application = QCoreApplication::applicationName();
    Bases bases;
    bases.userData = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);

    // The user-based folders always lie under a folder named after the
    // product word, whatever the running application calls itself.
    bases.userProduct = bases.userData;
    if (!application.isEmpty())
        bases.userProduct.replace(application, product, Qt::CaseSensitive);
    bases.userProduct += QLatin1Char('/');

    bases.allUsers
        = QStringLiteral("%1/%2/%3").arg(allUsersRoot(), QCoreApplication::organizationName(), application);
    bases.allUsersProduct = allUsersRoot() + QLatin1Char('/') + product;

    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    bases.privateTemp = preparePrivateFolder(cache + QLatin1Char('/') + product + QStringLiteral("/temp"));
    if (!bases.privateTemp.endsWith(QLatin1Char('/')))
        bases.privateTemp += QLatin1Char('/');

    bases.install = QDir::currentPath();
    return bases;
}

QString resolve(const Rule& rule, const Bases& bases)
{
    switch (rule.base) {
    case EBase_Literal:
        return QLatin1String(rule.relative);
    case EBase_UserData:
        return join(bases.userData, rule.relative);
    case EBase_UserProduct:
        return join(bases.userProduct, rule.relative);
    case EBase_AllUsers:
        return join(bases.allUsers, rule.relative);
    case EBase_AllUsersProduct:
        return join(bases.allUsersProduct, rule.relative);
    case EBase_PrivateTemp:
        return join(bases.privateTemp, rule.relative);
    case EBase_Install:
        return join(bases.install, rule.relative);
    }
    return QString();
}

} // namespace Folders
} // namespace pb_utilities
