#include "veneer/packages/ModuleTools.h"

#include "PackageFiles.h"
#include "PackageLog.h"
#include "StreamNumbers.h"
#include "logbook/GenericLazySingleton.h"
#include "logbook/PathsPool.h"
#include "veneer/packages/VersionInfo.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

namespace {

const QLatin1String kOS("mac");

const pb_utilities::PathsPool& paths()
{
    return *pb_utilities::GenericLazySingleton<pb_utilities::PathsPool>::instance();
}

QString userExtensions()
{
    return paths().extensionsDir(pb_utilities::Paths::EScope_User);
}

QString globalExtensions()
{
    return paths().extensionsDir(pb_utilities::Paths::EScope_Global);
}

QString descriptionIn(const QString& folder)
{
    return folder + QLatin1Char('/') + QLatin1String(Modules::kMetaInfoFileName);
}

// The installed module folder of the id in one extensions folder: the
// folder named by it, else the one whose description gives it (whole ids,
// ignoring case as the file systems of the other platform do).
QString installedFolder(const QString& extensions, const QString& id)
{
    if (id.isEmpty())
        return QString();
    const QStringList entries = packages::entriesOf(extensions);
    for (const QString& entry : entries) {
        if (entry.compare(id, Qt::CaseInsensitive) == 0 && QFileInfo(extensions + '/' + entry).isDir())
            return extensions + QLatin1Char('/') + entry;
    }
    for (const QString& entry : entries) {
        QString found;
        if (ModuleTools::getModuleIdFromXml(descriptionIn(extensions + '/' + entry), found)
            && found.compare(id, Qt::CaseInsensitive) == 0)
            return extensions + QLatin1Char('/') + entry;
    }
    return QString();
}

} // namespace

QString ModuleTools::getPlatform()
{
    return kOS;
}

QString ModuleTools::getAPIVersion()
{
    return QLatin1String(VersionInfo::extensionsAPIVersion);
}

bool ModuleTools::checkPlatform(const QString& platform)
{
    return platform == kOS;
}

bool ModuleTools::isCorrectPlatform(const QString& platform)
{
    return checkPlatform(platform);
}

bool ModuleTools::checkApiVersion(const QString& version)
{
    const QVector<int> own = packages::streamNumbers(QLatin1String(VersionInfo::extensionsAPIVersion), 3);
    const QVector<int> other = packages::streamNumbers(version, 3);
    return other[0] == own[0] && own[1] >= other[1];
}

bool ModuleTools::compareModuleVersion(const QString& candidate, const QString& reference)
{
    QString a = candidate;
    QString b = reference;
    const QVector<int> first = packages::streamNumbers(a.replace(QLatin1Char('.'), QLatin1Char(' ')), 4);
    const QVector<int> second = packages::streamNumbers(b.replace(QLatin1Char('.'), QLatin1Char(' ')), 4);
    for (int i = 0; i < 4; ++i) {
        if (first[i] != second[i])
            return first[i] > second[i];
    }
    return false;
}

bool ModuleTools::compareXpakAndModuleVersion(const QString& package)
{
    const QString installed = moduleVersion(moduleID(package));
    if (installed.isEmpty())
        return true;
    return compareModuleVersion(moduleVersionFromXpak(package), installed);
}

int ModuleTools::doSomeChecks(const QString& package, bool checkVersion)
{
    if (!checkPlatform(modulePlatformFromXpak(package))) {
        QLOG_ERROR(packages::moduleToolsLogger())
            << "doSomeChecks error wrong platpform: " << EResult_WrongPlatform;
        return EResult_WrongPlatform;
    }
    if (moduleOcr(package))
        return EResult_Installed;
    if (!checkVersion || compareXpakAndModuleVersion(package)) {
        const QString api = moduleApiVersionFromXpak(package);
        QLOG_DEBUG(packages::moduleToolsLogger()) << "doSomeChecks moduleApiVersionFromXpak version: " << api;
        if (!checkApiVersion(api)) {
            QLOG_ERROR(packages::moduleToolsLogger())
                << "doSomeChecks error wrong API: " << EResult_WrongApiVersion;
            return EResult_WrongApiVersion;
        }
        return EResult_Installed;
    }
    QLOG_ERROR(packages::moduleToolsLogger()) << "doSomeChecks error old version: " << EResult_NotNewer;
    return EResult_NotNewer;
}

QString ModuleTools::moduleID(const QString& package)
{
    QString id;
    if (packages::readDescriptions(
            package, [&](const QString& file) { return getModuleIdFromXml(file, id); }))
        return id;
    return packages::baseNameOf(package);
}

QString ModuleTools::moduleVersionFromXpak(const QString& package)
{
    QString version;
    packages::readDescriptions(
        package, [&](const QString& file) { return getModuleVersionFromXml(file, version); });
    return version;
}

QString ModuleTools::modulePlatformFromXpak(const QString& package)
{
    QString platform;
    packages::readDescriptions(
        package, [&](const QString& file) { return getModulePlatformFromXml(file, platform); });
    return platform;
}

QString ModuleTools::moduleApiVersionFromXpak(const QString& package)
{
    QString api;
    if (!packages::readDescriptions(
            package, [&](const QString& file) { return getModuleApiVersionFromXml(file, api); }))
        QLOG_DEBUG(packages::moduleToolsLogger()) << "moduleApiVersionFromXpak NO version: " << package;
    return api;
}

QString ModuleTools::moduleDLLName(const QString& package)
{
    QString dll;
    if (packages::readDescriptions(
            package, [&](const QString& file) { return getDLLNameFromXml(file, dll); }))
        return dll;
    return packages::baseNameOf(package);
}

bool ModuleTools::moduleOcr(const QString& package)
{
    return packages::readDescriptions(package, [](const QString& file) { return getOcrFromXml(file); });
}

bool ModuleTools::moduleFolderGlobal(const QString& package)
{
    bool global = false;
    packages::readDescriptions(
        package, [&](const QString& file) { return getGlobalFolderFromXml(file, global); });
    return global;
}

QString ModuleTools::moduleVersion(const QString& id)
{
    for (const QString& extensions : {userExtensions(), globalExtensions()}) {
        const QString folder = installedFolder(extensions, id);
        QString version;
        if (!folder.isEmpty() && getModuleVersionFromXml(descriptionIn(folder), version))
            return version;
    }
    return QString();
}

bool ModuleTools::moduleExistsLocal(const QString& id)
{
    return !id.isEmpty() && QFileInfo::exists(userExtensions() + QLatin1Char('/') + id);
}

bool ModuleTools::moduleExistsGlobal(const QString& id)
{
    return !id.isEmpty() && QFileInfo::exists(globalExtensions() + QLatin1Char('/') + id);
}

QString ModuleTools::modulePath(const QString& id)
{
    if (moduleExistsLocal(id))
        return userExtensions() + QLatin1Char('/') + id;
    if (moduleExistsGlobal(id))
        return globalExtensions() + QLatin1Char('/') + id;
    return QString();
}

bool ModuleTools::uninstallModuleLocal(const QString& id)
{
    return removeFolder(userExtensions() + QLatin1Char('/') + id);
}

bool ModuleTools::getModuleIdFromXmlInTmp(const QString& entry, QString& id)
{
    return getModuleIdFromXml(packages::tempFolder() + QDir::separator() + entry, id);
}

bool ModuleTools::getModuleGlobalFolderFromXml(const QString& entry)
{
    bool global = false;
    getGlobalFolderFromXml(packages::tempFolder() + QDir::separator() + entry, global);
    return global;
}

bool ModuleTools::getModuleOcrFromXml(const QString& entry)
{
    return getOcrFromXml(packages::tempFolder() + QDir::separator() + entry);
}

bool ModuleTools::removeFolder(const QString& folder)
{
    QDir dir(folder);
    const QFileInfoList entries
        = dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        if (entry.isDir() && !entry.isSymLink()) {
            if (!removeFolder(entry.absoluteFilePath()))
                return false;
        } else if (!QFile::remove(entry.absoluteFilePath())) {
            return false;
        }
    }
    return QDir().rmdir(folder);
}

QString ModuleTools::removeSpaces(const QString& text)
{
    QString result = text;
    return result.replace(QLatin1Char(' '), QLatin1Char('_'));
}
