#include "updater/PkgInstaller.h"

#include "InstallerChecks.h"
#include "UpdaterLog.h"

#include "elevation/HelperProtocol.h"
#include "elevation/PkexecCommands.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamWriter>

namespace updater {

namespace {

using platform::elevation::ElevatedResult;

QString translated(const char* text)
{
    return QCoreApplication::translate("PkgInstaller", text);
}

class PkexecSystemPackage : public platform::elevation::PkexecCommands, public SystemPackageCommands {
public:
    ElevatedResult installSystemPackage(const QString& package, const QString& signature) override
    {
        return runHelper(
            {QString::fromLatin1(platform::elevation::protocol::kInstallPackage), package, signature});
    }
};

} // namespace

std::shared_ptr<SystemPackageCommands> pkexecSystemPackageCommands()
{
    return std::make_shared<PkexecSystemPackage>();
}

PkgInstaller::PkgInstaller(QObject* parent)
    : AbstractModuleInstaller(parent)
    , m_commands(pkexecSystemPackageCommands())
{
}

bool PkgInstaller::install(const QString& filePath)
{
    emit progress(-1);
    QLOG_INFO(pkgInstallerLog()) << "installing pkg" << filePath;
    if (!passesFileChecks(pkgInstallerLog(), filePath, ".pkg",
            {"package doesn't exist:", "package is not readable:", "update is not a pkg:"}))
        return false;
    const QFileInfo file(filePath);
    const QString configuration
        = file.absoluteDir().absolutePath() + QDir::separator() + QStringLiteral("Installer-Config.xml");
    writeInstallerConfiguration(configuration);
    if (!QFileInfo::exists(configuration))
        QLOG_ERROR(pkgInstallerLog()) << "Configuration file could not be created: " << configuration;
    return startElevatedInstallation(filePath);
}

void PkgInstaller::writeInstallerConfiguration(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return;
    QXmlStreamWriter xml(&file);
    xml.writeStartElement(QStringLiteral("config"));
    xml.setAutoFormatting(true);
    xml.writeTextElement(QStringLiteral("showui"), QStringLiteral("false"));
    xml.writeEndElement();
}

bool PkgInstaller::startElevatedInstallation(const QString& packagePath)
{
    QLOG_INFO(pkgInstallerLog()) << "Package path is: " << packagePath;
    const ElevatedResult result
        = m_commands->installSystemPackage(packagePath, packagePath + QStringLiteral(".sig"));
    switch (result.outcome) {
    case ElevatedResult::Outcome::NotAuthorised:
        QLOG_WARN(pkgInstallerLog()) << "AuthorizationCopyRights failed " << result.exitCode;
        emit error(translated(QT_TRANSLATE_NOOP("PkgInstaller", "Authentication failed")));
        return false;
    case ElevatedResult::Outcome::Failed:
        // The helper refused the package (it did not verify) or dpkg failed.
        QLOG_WARN(pkgInstallerLog()) << "Cannot install:" << packagePath << result.message;
        emit error(translated(QT_TRANSLATE_NOOP("PkgInstaller", "Installation failed with code %1"))
                       .arg(result.exitCode));
        return false;
    case ElevatedResult::Outcome::Done:
        break;
    }
    if (!result.message.isEmpty()) {
        QLOG_INFO(pkgInstallerLog()) << result.message.section(QLatin1Char('\n'), 0, 0).left(1023);
        qDebug() << result.message.section(QLatin1Char('\n'), 0, 0).left(1023);
    }
    qDebug() << "child: " << result.exitCode;
    QLOG_INFO(pkgInstallerLog()) << "installing package succeeded ";
    return true;
}

} // namespace updater
