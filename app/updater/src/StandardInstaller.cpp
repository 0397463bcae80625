#include "updater/StandardInstaller.h"

#include "UpdaterLog.h"
#include "updater/UpdaterSettings.h"
#include "updater/UpdaterTools.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

namespace updater {

namespace {

QString translated(const char* text)
{
    return QCoreApplication::translate("StandardInstaller", text);
}

const QStringList& knownSuffixes()
{
    static const QStringList suffixes
        = {QStringLiteral("msi"), QStringLiteral("pkg"), QStringLiteral("xpak"), QStringLiteral("xskn"),
            QStringLiteral("zip"), QStringLiteral("dmg"), QStringLiteral("iso"), QStringLiteral("exe")};
    return suffixes;
}

} // namespace

StandardInstaller::StandardInstaller(QObject* parent)
    : AbstractInstaller(parent)
    , m_xpakResourcesPath(QStringLiteral("/resources/xpak"))
    , m_resourcesPath(QStringLiteral("/resources"))
{
}

StandardInstaller::~StandardInstaller()
{
    qDeleteAll(m_moduleInstallers);
}

void StandardInstaller::addModuleInstaller(const QString& suffix, AbstractModuleInstaller* installer)
{
    m_moduleInstallers.insert(suffix, installer);
    connect(installer, &AbstractModuleInstaller::progress, this, &AbstractInstaller::progress);
}

void StandardInstaller::moveToThread(QThread* thread)
{
    for (AbstractModuleInstaller* installer : qAsConst(m_moduleInstallers))
        installer->moveToThread(thread);
    QObject::moveToThread(thread);
}

bool StandardInstaller::verifyDownload(const QByteArray& publicKey) const
{
    const QString folder = m_updateInfo.downloadDir();
    for (const ComponentInfo& component : m_updateInfo.newUpdate()) {
        const QString name = safeComponentFileName(component.url());
        const QString expected = folder + QLatin1Char('/') + name;
        if (name.isEmpty() || !isDirectlyInside(component.path(), folder)
            || QFileInfo(component.path()).canonicalFilePath() != QFileInfo(expected).canonicalFilePath()) {
            QLOG_ERROR(installerLog())
                << "Refusing a component outside the download folder:" << component.path();
            return false;
        }
        if (checkComponentFile(component, component.path(), publicKey) != FileCheck::Good) {
            QLOG_ERROR(installerLog())
                << "Refusing a component that fails its verification:" << component.path();
            return false;
        }
    }
    return true;
}

void StandardInstaller::startInstallation(const UpdateInfo& info)
{
    QLOG_INFO(installerLog()) << "Starting installation";
    m_updateInfo = info;
    m_summaryPath
        = QDir::toNativeSeparators(info.downloadDir() + QDir::separator() + UpdateInfo::COMPLETE_UPDATE_FILE);
    m_datedSummaryPath
        = m_summaryPath + QLatin1Char('.') + QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));

    QByteArray publicKey;
    try {
        publicKey = ConfigUpdaterMachine().updatePublicKey();
    } catch (const std::exception&) {
    }
    if (publicKey.isEmpty()) {
        QLOG_WARN(installerLog()) << "No update signing key is configured: nothing is installed.";
        emit error(noUpdateKeyMessage());
        return;
    }
    if (!verifyDownload(publicKey)) {
        // The summary names files that are not the update: it is dropped, so
        // that the next check downloads the update afresh.
        QFile::remove(m_summaryPath);
        emit error(translated(QT_TRANSLATE_NOOP(
            "StandardInstaller", "The update could not be verified and was not installed.")));
        return;
    }

    QString mainInstaller;
    const bool hasMainInstaller = findMainInstaller(mainInstaller);
    if (!arrangePrerequisites(hasMainInstaller)) {
        QLOG_ERROR(installerLog())
            << "Directory structure could not be prepared. Some modules may not be installed";
        if (!QFileInfo::exists(m_datedSummaryPath)) {
            emit error(translated(
                QT_TRANSLATE_NOOP("StandardInstaller", "Arranging prerequisites for installation failed")));
            return;
        }
    }

    if (hasMainInstaller) {
        AbstractModuleInstaller* installer = m_moduleInstallers.value(QStringLiteral("pkg"));
        if (QFileInfo(mainInstaller).suffix() == QLatin1String("pkg") && installer
            && writeDetachedSignature(mainInstaller) && installer->install(mainInstaller)) {
            resetDownloadDirectory(true);
            emit installationFinished();
        } else {
            QLOG_ERROR(installerLog()) << "The mainInstaller: " << mainInstaller << " could not be installed";
            resetDownloadDirectory(false);
            emit error(translated(QT_TRANSLATE_NOOP("StandardInstaller", "Error installing extensions.")));
        }
        return;
    }

    bool failed = false;
    for (const ComponentInfo& component : m_updateInfo.newUpdate()) {
        const QString suffix = QFileInfo(component.path()).suffix();
        AbstractModuleInstaller* installer = m_moduleInstallers.value(suffix);
        if (!installer)
            continue;
        if (!installer->install(QFileInfo(component.path()).filePath()))
            failed = true;
    }
    resetDownloadDirectory(!failed);
    if (failed)
        emit error(translated(QT_TRANSLATE_NOOP("StandardInstaller", "Error installing extensions.")));
    else
        emit installationFinished();
}

bool StandardInstaller::writeDetachedSignature(const QString& filePath) const
{
    // The administrator helper checks its own copy of a system package
    // against the signature that lies beside it.
    for (const ComponentInfo& component : m_updateInfo.newUpdate()) {
        if (QFileInfo(component.path()).absoluteFilePath() != QFileInfo(filePath).absoluteFilePath())
            continue;
        QFile signature(filePath + QStringLiteral(".sig"));
        const QByteArray bytes
            = QByteArray::fromBase64(component.param(QStringLiteral("signature")).toLatin1());
        if (signature.open(QIODevice::WriteOnly | QIODevice::Truncate)
            && signature.write(bytes) == bytes.size())
            return true;
        QLOG_ERROR(installerLog()) << "Could not write the signature beside" << filePath;
        return false;
    }
    return false;
}

bool StandardInstaller::findMainInstaller(QString& mainInstallerPath)
{
    mainInstallerPath.clear();
    QLOG_DEBUG(installerLog()) << "StandardInstaller: components available for install: ";
    for (const ComponentInfo& component : m_updateInfo.newUpdate()) {
        QLOG_DEBUG(installerLog()) << component.name();
        const QString suffix = QFileInfo(component.path()).suffix();
        if (!knownSuffixes().contains(suffix))
            QLOG_INFO(installerLog()) << "The following file extension is not supported: " << suffix;
        if (suffix == QLatin1String("pkg")) {
            mainInstallerPath = QFileInfo(component.path()).absoluteFilePath();
            return true;
        }
    }
    return false;
}

bool StandardInstaller::arrangePrerequisites(bool hasMainInstaller)
{
    QFile::rename(m_summaryPath, m_datedSummaryPath);
    if (!QFileInfo::exists(m_datedSummaryPath)) {
        QLOG_ERROR(installerLog()) << "Could not rename the download summary file: "
                                   << UpdateInfo::COMPLETE_UPDATE_FILE;
        return false;
    }
    if (hasMainInstaller) {
        for (const ComponentInfo& component : m_updateInfo.newUpdate())
            if (!moveToResources(component.path()))
                return false;
    }
    return true;
}

bool StandardInstaller::moveToResources(const QString& filePath)
{
    const QFileInfo file(filePath);
    QString folder;
    if (file.suffix() == QLatin1String("xpak"))
        folder = file.absolutePath() + m_xpakResourcesPath;
    else if (file.suffix() == QLatin1String("xskn"))
        folder = file.absolutePath() + m_resourcesPath;
    else
        return true;
    QDir().mkpath(folder);
    const QString newPath
        = QDir::toNativeSeparators(QDir(folder).absolutePath()) + QDir::separator() + file.fileName();
    QFile::rename(filePath, newPath);
    if (QFileInfo::exists(newPath)) {
        QLOG_INFO(installerLog()) << "Moved file from: " << filePath << " to: " << newPath;
        return true;
    }
    QLOG_ERROR(installerLog()) << "Could not move file: " << newPath;
    return false;
}

void StandardInstaller::resetDownloadDirectory(bool finished) const
{
    if (finished) {
        QFile::remove(m_datedSummaryPath);
        return;
    }
    QFile::rename(m_datedSummaryPath, m_summaryPath);
    if (!QFileInfo::exists(m_summaryPath))
        QLOG_ERROR(installerLog()) << "Could not rename the download summary file: "
                                   << UpdateInfo::COMPLETE_UPDATE_FILE;
}

} // namespace updater
