/*
 * Installs extension packages and lists the ones that still wait to be unpacked. installModule()
 * checks the signature, then the package, and then picks one of three routes: unpacked into the
 * all-users folder by an elevated process, unpacked into the user's folder by this process, or
 * placed as a whole .xpak file in the all-users folder. getModulesListForInstallation() finds such
 * whole files afterwards and compares them with the modules already unpacked in both folders. The
 * routes report their outcome as an EResult code, and unpacking happens in temporary folders that
 * vanish when the method returns.
 */
#include "veneer/packages/ModuleTools.h"

#include "PackageFiles.h"
#include "PackageLog.h"
#include "logbook/GenericLazySingleton.h"
#include "logbook/PathsPool.h"
#include "veneer/packages/VersionInfo.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

const pb_utilities::PathsPool& paths()
{
    return *pb_utilities::GenericLazySingleton<pb_utilities::PathsPool>::instance();
}

QString extensionsFolder(pb_utilities::Paths::EScope scope)
{
    return paths().extensionsDir(scope);
}

// A hidden name beside `path` that is not taken yet.
QString asideName(const QString& path)
{
    const QFileInfo info(path);
    for (int attempt = 0;; ++attempt) {
        QString aside = info.absolutePath() + QStringLiteral("/.") + info.fileName()
            + QStringLiteral(".old-%1").arg(attempt);
        // exists() follows links and answers false for a dangling one, so links are tested
        // separately. For "/x/abc" the names tried are "/x/.abc.old-0", then "/x/.abc.old-1", and
        // so on.
        if (!QFileInfo::exists(aside) && !QFileInfo(aside).isSymLink())
            return aside;
    }
}

// Moves the old copy aside, the new one in, and then deletes the old one;
// when the new one cannot be moved in the old one is put back.
bool replaceFolder(const QString& prepared, const QString& target)
{
    QString aside;
    const QFileInfo existing(target);
    // A dangling link does not count as existing, yet it still occupies the name.
    if (existing.exists() || existing.isSymLink()) {
        aside = asideName(target);
        // The new name is in the same parent folder, so this is a plain rename. If it fails
        // nothing has changed yet and there is nothing to undo.
        if (!QDir().rename(target, aside)) {
            QLOG_ERROR(packages::moduleToolsLogger()) << "Cannot move the installed copy aside: " << target;
            return false;
        }
    }
    if (!QDir().rename(prepared, target)) {
        QLOG_ERROR(packages::moduleToolsLogger()) << "Cannot move the new copy in: " << target;
        // An empty aside means there was no earlier copy, so there is nothing to put back.
        if (!aside.isEmpty() && !QDir().rename(aside, target))
            QLOG_ERROR(packages::moduleToolsLogger()) << "Cannot restore the installed copy: " << aside;
        return false;
    }
    if (!aside.isEmpty()) {
        const QFileInfo old(aside);
        // A link is removed as a file, even when it points to a folder, so the folder behind it
        // keeps its contents.
        if (!(old.isDir() && !old.isSymLink() ? QDir(aside).removeRecursively() : QFile::remove(aside)))
            QLOG_WARN(packages::moduleToolsLogger()) << "The old copy stays behind: " << aside;
    }
    // An old copy that could not be deleted is only worth a warning, since the new copy is already
    // in place.
    return true;
}

} // namespace

// Unpacks into a scratch folder as the current user and leaves only the placing to the elevated
// process. The scratch folder is deleted on return, so the source path handed over is valid only
// until then.
int ModuleTools::installGlobalModule(const QString& package)
{
    const QString id = moduleID(package);
    const std::unique_ptr<QTemporaryDir> scratch = packages::scratchFolder();
    QLOG_INFO(packages::moduleToolsLogger()) << "extract" << package << "to" << scratch->path();
    if (!scratch->isValid() || !packages::extractModuleFolder(package, id, scratch->path())) {
        QLOG_ERROR(packages::moduleToolsLogger())
            << "Error while installing module (extract): " << EResult_ExtractionFailed;
        return EResult_ExtractionFailed;
    }
    QString ocrId;
    QString ocrVersion;
    // Both values stay empty unless moduleOcr() accepts the package; they are passed on to the
    // elevated step as they are.
    if (moduleOcr(package)) {
        ocrId = id;
        ocrVersion = moduleVersionFromXpak(package);
    }
    if (!startElevatedProcessInstallXpak(scratch->path() + QLatin1Char('/') + id, id, ocrId, ocrVersion)) {
        QLOG_ERROR(packages::moduleToolsLogger())
            << "Error while installing module (start elevated rights): " << EResult_ElevationFailed;
        return EResult_ElevationFailed;
    }
    return EResult_Installed;
}

// Works for a folder and for a single file alike: installGlobalModule() passes an unpacked folder
// named by its id, placeModuleToGlobalFolder() a package file. The last three arguments, which
// SkinManager::installSkin() fills with a skin id and two icon paths, stay empty here.
bool ModuleTools::startElevatedProcessInstallXpak(
    const QString& source, const QString& destinationName, const QString& ocrId, const QString& ocrVersion)
{
    const QString destination
        = extensionsFolder(pb_utilities::Paths::EScope_Global) + QLatin1Char('/') + destinationName;
    return startElevatedInstallProcess(
        source, destination, ocrId, ocrVersion, QString(), QString(), QString());
}

// Leaves the package packed. It is renamed to its id, so "abc-1.xpak" with the id "abc" becomes
// "abc.xpak", and the extension is what getModulesListForInstallation() looks for.
int ModuleTools::placeModuleToGlobalFolder(const QString& package)
{
    const QString name = moduleID(package) + QStringLiteral(".xpak");
    if (startElevatedProcessInstallXpak(package, name, QString(), QString())) {
        QLOG_INFO(packages::moduleToolsLogger())
            << "ModuleTools::placeModuleToGlobalFolder no error file installed with elevated process ";
        return EResult_Installed;
    }
    QLOG_ERROR(packages::moduleToolsLogger()) << "Error while installing module: " << EResult_ElevationFailed;
    return EResult_ElevationFailed;
}

// Needs no elevated rights, as the target is the user's own folder. EResult_ExtractionFailed also
// stands for a failure to swap the new folder in.
int ModuleTools::installLocalModule(const QString& package)
{
    QLOG_DEBUG(packages::moduleToolsLogger()) << "ModuleTools::installLocalModule";
    const QString extensions = extensionsFolder(pb_utilities::Paths::EScope_User);
    const QString id = moduleID(package);
    QLOG_DEBUG(packages::moduleToolsLogger()) << "Install destination folder: " << extensions;
    // Extracted beside its destination, under a hidden name, so that the
    // new copy is complete before it replaces the old one in one rename.
    QDir().mkpath(extensions);
    // The folder is deleted on return with whatever is left in it. After a successful
    // replaceFolder() the module has already been moved out.
    QTemporaryDir staging(extensions + QStringLiteral("/.install-XXXXXX"));
    // The order matters: replaceFolder() touches the installed copy only once extraction has
    // succeeded.
    if (!staging.isValid() || !packages::extractModuleFolder(package, id, staging.path())
        || !replaceFolder(staging.path() + QLatin1Char('/') + id, extensions + QLatin1Char('/') + id)) {
        QLOG_ERROR(packages::moduleToolsLogger()) << "Error while uniziping: " << EResult_ExtractionFailed;
        return EResult_ExtractionFailed;
    }
    return EResult_Installed;
}

bool ModuleTools::startElevatedProcessInstallMainApp(const QString& source)
{
    // The helper places only into the all-users extensions and skins
    // folders: an application bundle is refused there.
    return startElevatedInstallProcess(source, QStringLiteral("/Applications/Quillpad.app"), QString(),
        QString(), QString(), QString(), QString());
}

// Returns the full paths of the .xpak files in the all-users folder that should be unpacked. A
// package is listed when no installed module has its id, or when the comparison with the first one
// that has it asks for it.
QStringList ModuleTools::getModulesListForInstallation()
{
    const QString global = extensionsFolder(pb_utilities::Paths::EScope_Global);
    const QString user = extensionsFolder(pb_utilities::Paths::EScope_User);
    QStringList pending;
    for (const QString& entry : packages::entriesOf(global)) {
        if (entry.endsWith(QLatin1String(".xpak"), Qt::CaseInsensitive)
            && QFileInfo(global + '/' + entry).isFile())
            pending << entry;
    }
    // The user's folder comes first, so a module installed there is the one compared when both
    // folders hold the same id.
    QStringList installed;
    for (const QString& folder : {user, global}) {
        for (const QString& entry : packages::entriesOf(folder))
            installed << folder + QLatin1Char('/') + entry;
    }

    QStringList listed;
    for (const QString& name : pending) {
        const QString package = global + QLatin1Char('/') + name;
        const QString id = moduleID(package);
        const QString version = moduleVersionFromXpak(package);
        const QString api = moduleApiVersionFromXpak(package);
        // Stays true when no installed folder matches, which is the case of a module that is not
        // installed yet.
        bool list = true;
        for (const QString& entry : installed) {
            if (!QFileInfo(entry).isDir())
                continue;
            const QString description = entry + QLatin1Char('/') + QLatin1String(Modules::kMetaInfoFileName);
            QString installedId;
            getModuleIdFromXml(description, installedId);
            // Ids match regardless of case. A folder without a readable id is passed over, even if
            // the package's own id is empty too.
            if (installedId.compare(id, Qt::CaseInsensitive) != 0 || installedId.isEmpty())
                continue;
            QString installedVersion;
            QString installedApi;
            // The module version decides first, and the API version is consulted only if that
            // comparison answers false. An installed version that cannot be read leads to the
            // package being listed.
            if (!getModuleVersionFromXml(description, installedVersion)
                || compareModuleVersion(version, installedVersion))
                list = true;
            else if (!getModuleApiVersionFromXml(description, installedApi))
                list = true;
            else
                list = compareModuleVersion(api, installedApi);
            break;
        }
        if (list)
            listed << package;
    }
    return listed;
}

// The signature is checked before doSomeChecks() looks at the package, and nothing is placed until
// both have passed.
int ModuleTools::installModule(const QString& package, bool checkVersion, bool placeGlobally)
{
    if (!checkPackageSignature(package)) {
        QLOG_ERROR(packages::moduleToolsLogger())
            << "Error while installing module: " << EResult_SignatureRefused;
        return EResult_SignatureRefused;
    }
    const int code = doSomeChecks(package, checkVersion);
    if (code != EResult_Installed) {
        QLOG_ERROR(packages::moduleToolsLogger()) << "Error while installing module: " << code;
        return code;
    }
    // This comes before placeGlobally is looked at, so a package that moduleFolderGlobal() accepts
    // goes to the all-users folder unpacked, whatever the caller asked for.
    if (moduleFolderGlobal(package)) {
        QLOG_INFO(packages::moduleToolsLogger())
            << "ModuleTools::installModule installGlobalModule " << package;
        return installGlobalModule(package);
    }
    if (!placeGlobally)
        return installLocalModule(package);
    QLOG_INFO(packages::moduleToolsLogger())
        << "ModuleTools::installModule placeModuleToGlobalFolder " << package;
    return placeModuleToGlobalFolder(package);
}
