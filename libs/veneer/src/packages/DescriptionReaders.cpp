#include "veneer/packages/ModuleTools.h"

#include "PackageLog.h"
#include "veneer/BoundedDomDocument.h"
#include "veneer/packages/VersionInfo.h"

#include <QDomDocument>
#include <QFile>

namespace packages {

const log4cplus::Logger& moduleToolsLogger()
{
    static const log4cplus::Logger logger = log4cplus::Logger::getInstance("Ui.Demo.ModuleTools");
    return logger;
}

} // namespace packages

namespace {

// The description's root "extension", or a null element when the file
// cannot be read or parsed, nests too deep or has another root. The
// description is read before the package's signature is checked, so the
// depth is bounded before the document reader recurses.
QDomElement descriptionRoot(const QString& file, QDomDocument& document)
{
    QFile input(file);
    if (!input.open(QIODevice::ReadOnly))
        return QDomElement();
    QString message;
    const bool parsed = pb_utilities::setBoundedContent(document, input, &message);
    input.close();
    if (!parsed) {
        QLOG_ERROR(packages::moduleToolsLogger())
            << "The description " << file << " cannot be read: " << message;
        return QDomElement();
    }
    const QDomElement root = document.documentElement();
    return root.tagName() == QLatin1String("extension") ? root : QDomElement();
}

QDomElement firstChild(const QDomElement& root, const char* tag)
{
    return root.firstChildElement(QLatin1String(tag));
}

} // namespace

bool ModuleTools::getModuleIdFromXml(const QString& file, QString& id)
{
    QDomDocument document;
    const QDomElement element = firstChild(descriptionRoot(file, document), "id");
    if (element.isNull())
        return false;
    id = element.text();
    return true;
}

bool ModuleTools::getModuleVersionFromXml(const QString& file, QString& version)
{
    QDomDocument document;
    const QDomElement root = descriptionRoot(file, document);
    if (root.isNull())
        return false;
    const QString number = root.lastChildElement(QStringLiteral("version")).text();
    const QString build = root.lastChildElement(QStringLiteral("build")).text();
    version = QStringLiteral("%1.%2").arg(number, build);
    return true;
}

bool ModuleTools::getModuleApiVersionFromXml(const QString& file, QString& apiVersion)
{
    QDomDocument document;
    const QDomElement root = descriptionRoot(file, document);
    for (QDomElement e = root.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        if (e.tagName() == QLatin1String("api_version")) {
            apiVersion = e.text();
            return true;
        }
        if (e.tagName() == QLatin1String("api")) {
            apiVersion = e.attribute(QStringLiteral("version"));
            return true;
        }
    }
    QLOG_DEBUG(packages::moduleToolsLogger()) << "getModuleApiVersionFromXml NO apiVersion: " << file;
    return false;
}

bool ModuleTools::getModulePlatformFromXml(const QString& file, QString& platform)
{
    QDomDocument document;
    const QDomElement element = firstChild(descriptionRoot(file, document), "os");
    if (element.isNull())
        return false;
    platform = element.text();
    return true;
}

bool ModuleTools::getDLLNameFromXml(const QString& file, QString& dllName)
{
    QDomDocument document;
    const QDomElement root = descriptionRoot(file, document);
    bool found = false;
    for (QDomElement application = root.firstChildElement(QStringLiteral("application"));
         !application.isNull(); application = application.nextSiblingElement(QStringLiteral("application"))) {
        for (QDomElement dll = application.firstChildElement(QStringLiteral("dll")); !dll.isNull();
             dll = dll.nextSiblingElement(QStringLiteral("dll"))) {
            dllName = dll.text();
            found = true;
        }
    }
    return found;
}

bool ModuleTools::getGlobalFolderFromXml(const QString& file, bool& global)
{
    QDomDocument document;
    const QDomElement root = descriptionRoot(file, document);
    if (root.isNull())
        return false;
    global = false;
    const QDomElement destination = firstChild(root, "destination");
    if (destination.isNull())
        return false;
    global = destination.text() == QLatin1String("global");
    return true;
}

bool ModuleTools::getOcrFromXml(const QString& file)
{
    QDomDocument document;
    const QDomElement root = descriptionRoot(file, document);
    for (QDomElement application = root.firstChildElement(QStringLiteral("application"));
         !application.isNull(); application = application.nextSiblingElement(QStringLiteral("application"))) {
        for (QDomElement category = application.firstChildElement(QStringLiteral("category"));
             !category.isNull(); category = category.nextSiblingElement(QStringLiteral("category"))) {
            if (category.text().contains(QLatin1String(Modules::CategoryNames::kOcr)))
                return true;
        }
    }
    return false;
}
