#include "extensions/LocalPackageTools.h"

#include "ExtensionLog.h"
#include "extensions/PluginMetaInfo.h"
#include "extensions/keys/DescriptionKeyTables.h"

#include "hubline/ExtensionPlatform.h"
#include "logbook/PathsPool.h"
#include "veneer/ZipExtractor.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

using extensions::managerLogger;

namespace {

const pb_utilities::PathsPool& paths()
{
    return *pb_utilities::GenericLazySingleton<pb_utilities::PathsPool>::instance();
}

QString userExtensionsFolder()
{
    return QDir::cleanPath(paths().extensionsDir(pb_utilities::Paths::EScope_User));
}

// The file name without folders and without everything from its first dot.
QString baseName(const QString& package)
{
    return QFileInfo(package).fileName().section(QLatin1Char('.'), 0, 0);
}

// The package's description, extracted into a private temporary folder;
// an empty document when the package has none.
QDomDocument packageDescription(const QString& package)
{
    pb_utilities::IO::ZipExtractor zip(package);
    if (!zip.isOkay())
        return QDomDocument();
    QTemporaryDir scratch(paths().tempDir() + QStringLiteral("package-XXXXXX"));
    if (!scratch.isValid())
        return QDomDocument();
    for (const QString& entry : zip.files()) {
        if (!entry.endsWith(Modules::kMetaInfoFileName, Qt::CaseInsensitive))
            continue;
        if (!zip.extractFile(entry, scratch.path()))
            continue;
        QFile file(QDir(scratch.path()).filePath(entry));
        QDomDocument document;
        if (file.open(QIODevice::ReadOnly) && document.setContent(&file)
            && document.documentElement().tagName() == QLatin1String("extension"))
            return document;
    }
    return QDomDocument();
}

QString firstText(const QDomDocument& document, const QString& tag)
{
    return document.documentElement().firstChildElement(tag).text();
}

bool isOcr(const QDomDocument& document)
{
    const QDomElement application
        = document.documentElement().firstChildElement(Modules::MetaInfoTags::kKeyApplication);
    for (QDomElement c = application.firstChildElement(Modules::MetaInfoTags::kKeyCategory); !c.isNull();
         c = c.nextSiblingElement(Modules::MetaInfoTags::kKeyCategory)) {
        if (c.text().contains(Modules::CategoryNames::kOcr))
            return true;
    }
    return false;
}

QString apiVersionOf(const QDomDocument& document)
{
    for (QDomElement e = document.documentElement().firstChildElement(); !e.isNull();
         e = e.nextSiblingElement()) {
        if (e.tagName() == Modules::MetaInfoTags::kKeyApi)
            return e.text();
        if (e.tagName() == Modules::MetaInfoTags::kKeyApiOld)
            return e.attribute(QStringLiteral("version"));
    }
    return QString();
}

// Three whole numbers as a text stream reads them: a read that cannot start
// a number gives 0 and every later read of the text gives 0 too.
void readNumbers(QString text, int (&numbers)[3])
{
    QTextStream stream(&text);
    for (int& n : numbers) {
        n = 0;
        stream >> n;
    }
}

} // namespace

QString LocalPackageTools::moduleID(const QString& package)
{
    const QDomDocument description = packageDescription(package);
    const QDomElement id = description.documentElement().firstChildElement(Modules::MetaInfoTags::kKeyId);
    return id.isNull() ? baseName(package) : id.text();
}

bool LocalPackageTools::moduleOcr(const QString& package)
{
    return isOcr(packageDescription(package));
}

bool LocalPackageTools::moduleFolderGlobal(const QString& package)
{
    return Modules::installsForAllUsers(
        firstText(packageDescription(package), Modules::MetaInfoTags::kKeyDestination));
}

bool LocalPackageTools::checkPlatform(const QString& platform)
{
    return platform == QLatin1String(Modules::kOS);
}

bool LocalPackageTools::checkApiVersion(const QString& apiVersion)
{
    int program[3];
    int module[3];
    readNumbers(QString::fromLatin1(kApiVersion), program);
    readNumbers(apiVersion, module);
    return module[0] == program[0] && program[1] >= module[1];
}

QStringList LocalPackageTools::getModulesListForInstallation()
{
    return QStringList();
}

bool LocalPackageTools::uninstallModuleGlobal(const QString& id)
{
    QLOG_WARN(managerLogger())
        << "Removing a module for all users needs administrator rights, not available here:" << id;
    return false;
}

int LocalPackageTools::installModule(const QString& package, bool, bool)
{
    const QDomDocument description = packageDescription(package);
    const QString id = firstText(description, Modules::MetaInfoTags::kKeyId);
    if (!checkPlatform(firstText(description, Modules::MetaInfoTags::kKeyOs))) {
        QLOG_ERROR(managerLogger()) << "Package refused, wrong platform:" << package;
        return WrongPlatform;
    }
    if (!isOcr(description) && !checkApiVersion(apiVersionOf(description))) {
        QLOG_ERROR(managerLogger()) << "Package refused, incompatible interface version:" << package;
        return WrongApiVersion;
    }
    if (Modules::installsForAllUsers(firstText(description, Modules::MetaInfoTags::kKeyDestination))) {
        QLOG_ERROR(managerLogger())
            << "Package for all users refused, administrator rights are not available:" << package;
        return ElevationFailed;
    }
    if (!Modules::isSafeModuleId(id)) {
        QLOG_ERROR(managerLogger()) << "Package refused, unusable module id:" << id;
        return ExtractionFailed;
    }

    const QString folder = userExtensionsFolder();
    if (!QDir().mkpath(folder))
        return ExtractionFailed;
    // Hidden folders inside the extensions folder: the scan does not list
    // them, and the renames stay on one file system.
    QTemporaryDir staging(folder + QStringLiteral("/.staging-XXXXXX"));
    if (!staging.isValid())
        return ExtractionFailed;
    pb_utilities::IO::ZipExtractor listing(package);
    const QString stagedModule = QDir(staging.path()).filePath(id);
    // Every entry must lie below the one top folder named by the id.
    for (const QString& entry : listing.files()) {
        if (!entry.startsWith(id + QLatin1Char('/'))) {
            QLOG_ERROR(managerLogger())
                << "Package refused, an entry lies outside its module folder:" << entry;
            return ExtractionFailed;
        }
    }
    pb_utilities::IO::ZipExtractor zip(package);
    if (!zip.isOkay() || !zip.extractAll(staging.path())
        || !QFileInfo::exists(QDir(stagedModule).filePath(Modules::kMetaInfoFileName))) {
        QLOG_ERROR(managerLogger()) << "Package not extracted:" << package;
        return ExtractionFailed;
    }

    const QString target = QDir(folder).filePath(id);
    const QString aside = QDir(staging.path()).filePath(QStringLiteral(".previous"));
    const bool hadCopy = QFileInfo(target).exists() || QFileInfo(target).isSymLink();
    if (hadCopy && !QDir().rename(target, aside))
        return ExtractionFailed;
    if (!QDir().rename(stagedModule, target)) {
        if (hadCopy)
            QDir().rename(aside, target);
        QLOG_ERROR(managerLogger()) << "Package not installed, the module folder could not be replaced:"
                                    << target;
        return ExtractionFailed;
    }
    QLOG_INFO(managerLogger()) << "Package installed:" << package << "into" << target;
    return Installed; // the staging folder, the earlier copy in it, goes with it
}
