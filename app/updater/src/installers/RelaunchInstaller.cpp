#include "updater/RelaunchInstaller.h"

#include "UpdaterLog.h"

#include "veneer/ZipExtractor.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QProcess>
#include <QStandardPaths>

#include <cstdio>

namespace updater {

namespace {

const QString kWorkingFolderName = QStringLiteral("quillpad-app-update");
const QString kProgramName = QStringLiteral("quillpad");
const QString kRelaunchToolName = QStringLiteral("quillpad-relaunch");

// The files of a folder, relative to it, folders left out; false when the
// folder holds a symbolic link (the unpacker writes none).
bool listFiles(const QString& root, QStringList& files)
{
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
        QDirIterator::Subdirectories);
    const QDir base(root);
    while (it.hasNext()) {
        const QFileInfo entry(it.next());
        if (entry.isSymLink())
            return false;
        if (entry.isFile())
            files << base.relativeFilePath(entry.filePath());
    }
    return true;
}

} // namespace

RelaunchHost RelaunchHost::ofRunningProgram()
{
    RelaunchHost host;
    host.bundlePath = QCoreApplication::applicationDirPath();
    host.version = QStringLiteral("001.002.002.075");
    host.displayVersion = QStringLiteral("1.2.2 (75)");
    host.relaunchToolPath = QCoreApplication::applicationDirPath() + QLatin1Char('/') + kRelaunchToolName;
    // The runtime folder is this user's alone (mode 0700).
    host.temporaryPath = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    host.processId = QCoreApplication::applicationPid();
    host.startDetached = [](const QString& program, const QStringList& arguments) {
        return QProcess::startDetached(program, arguments);
    };
    host.requestQuit = [] {
        if (QCoreApplication* app = QCoreApplication::instance())
            QMetaObject::invokeMethod(app, &QCoreApplication::quit, Qt::QueuedConnection);
    };
    return host;
}

RelaunchInstaller::RelaunchInstaller(RelaunchHost host)
    : m_host(std::move(host))
{
    QLOG_INFO(relaunchInstallerLog()) << "bundlePath:" << m_host.bundlePath;
    QLOG_INFO(relaunchInstallerLog()) << "version:" << m_host.version;
    QLOG_INFO(relaunchInstallerLog()) << "displayVersion:" << m_host.displayVersion;
}

RelaunchInstaller::~RelaunchInstaller() = default;

bool RelaunchInstaller::install(const QString& zippedAppBundle)
{
    m_pathToZippedAppBundle = zippedAppBundle;
    prepareDirs();
    QLOG_INFO(relaunchInstallerLog()) << "m_pathToZippedAppBundle:" << m_pathToZippedAppBundle;
    QLOG_INFO(relaunchInstallerLog()) << "m_dirToAppBundle:" << m_dirToAppBundle;
    // An archive that does not unpack, or a replacement that is refused,
    // fails the run: the program was not replaced and must not quit.
    if (!unarchive()) {
        cleanupFiles();
        return false;
    }
    QLOG_INFO(relaunchInstallerLog()) << "Successfully unzipped";
    if (!installOverHost()) {
        cleanupFiles();
        return false;
    }
    QLOG_INFO(relaunchInstallerLog()) << "Successfully installed";
    cleanupFiles();
    QLOG_INFO(relaunchInstallerLog()) << "Successfully cleaned";
    relaunchHostApp();
    QLOG_INFO(relaunchInstallerLog()) << "Successfully relaunched";
    return true;
}

void RelaunchInstaller::prepareDirs()
{
    m_dirToAppBundle = m_host.temporaryPath + QLatin1Char('/') + kWorkingFolderName;
    QDir folder(m_dirToAppBundle);
    if (folder.exists())
        folder.removeRecursively();
    if (!QFileInfo(m_dirToAppBundle).isDir() && !QDir().mkpath(m_dirToAppBundle))
        QLOG_ERROR(relaunchInstallerLog()) << "Create folder failed:" << m_dirToAppBundle;
}

bool RelaunchInstaller::unarchive()
{
    pb_utilities::IO::ZipExtractor archive(m_pathToZippedAppBundle);
    const bool unpacked = archive.isOkay() && archive.extractAll(m_dirToAppBundle);
    QLOG_INFO(relaunchInstallerLog()) << "unzip update returned:" << (unpacked ? "unpacked" : "failed");
    if (!unpacked)
        QLOG_ERROR(relaunchInstallerLog())
            << "The update archive could not be unpacked:" << m_pathToZippedAppBundle;
    return unpacked;
}

QString RelaunchInstaller::findNewBundle() const
{
    // The archive holds the program folder, or the folder's content itself.
    const QDir folder(m_dirToAppBundle);
    if (QFileInfo(folder.filePath(kProgramName)).isFile())
        return folder.absolutePath();
    const QStringList folders = folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    if (folders.size() == 1
        && QFileInfo(folder.filePath(folders.first() + QLatin1Char('/') + kProgramName)).isFile())
        return folder.absoluteFilePath(folders.first());
    return QString();
}

bool RelaunchInstaller::installOverHost()
{
    // The tool is copied first: the replacement takes away the folder it is in.
    const QString copy
        = m_host.temporaryPath + QLatin1Char('/') + QFileInfo(m_host.relaunchToolPath).fileName();
    QFile::remove(copy);
    if (!m_host.relaunchToolPath.isEmpty() && QFile::copy(m_host.relaunchToolPath, copy))
        m_relaunchPath = copy;
    QLOG_INFO(relaunchInstallerLog()) << "m_dirToAppBundle:" << m_dirToAppBundle;

    const QString bundle = findNewBundle();
    if (bundle.isEmpty()) {
        QLOG_ERROR(relaunchInstallerLog()) << "The update holds no program:" << m_pathToZippedAppBundle;
        return false;
    }
    QFile program(bundle + QLatin1Char('/') + kProgramName);
    program.setPermissions(
        program.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther);

    // Every file of the new version is first copied beside the one it
    // replaces; only when all copies stand are they renamed into place, so a
    // refused or failed copy leaves the running version whole. Files of the
    // program folder that the new version does not hold are left alone.
    QStringList files;
    if (!listFiles(bundle, files)) {
        QLOG_ERROR(relaunchInstallerLog()) << "The update holds a symbolic link:" << m_pathToZippedAppBundle;
        return false;
    }
    const QDir host(m_host.bundlePath);
    const QString suffix = QStringLiteral(".quillpad-update");
    QStringList staged;
    const auto dropStaged = [&] {
        for (const QString& file : qAsConst(staged))
            QFile::remove(host.filePath(file) + suffix);
    };
    for (const QString& file : qAsConst(files)) {
        const QString target = host.filePath(file) + suffix;
        QFile::remove(target);
        if (!QDir().mkpath(QFileInfo(target).absolutePath())
            || !QFile::copy(QDir(bundle).filePath(file), target)) {
            dropStaged();
            QLOG_ERROR(relaunchInstallerLog())
                << "The program folder cannot be replaced (not writable?):" << host.absolutePath();
            return false;
        }
        staged << file;
    }
    for (const QString& file : qAsConst(files)) {
        const QString target = host.filePath(file);
        // A rename over a running program is allowed; the old one lives on until it ends.
        if (::rename(QFile::encodeName(target + suffix).constData(), QFile::encodeName(target).constData())
            != 0) {
            dropStaged();
            QLOG_ERROR(relaunchInstallerLog())
                << "A file of the new version could not be put in place:" << target;
            return false;
        }
    }
    return true;
}

void RelaunchInstaller::cleanupFiles()
{
    QDirIterator it(m_dirToAppBundle, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        const QString path = it.next();
        QLOG_INFO(relaunchInstallerLog()) << "deleting file:" << path;
        const QFileInfo entry(path);
        if (entry.isDir() && !entry.isSymLink())
            QDir(path).removeRecursively();
        else
            QFile::remove(path);
    }
}

void RelaunchInstaller::relaunchHostApp()
{
    if (m_relaunchPath.isEmpty() || !QFileInfo::exists(m_relaunchPath)) {
        QLOG_ERROR(relaunchInstallerLog()) << "relaunchPath not found: " << m_relaunchPath;
        return;
    }
    QLOG_INFO(relaunchInstallerLog()) << "pathToRelaunch:" << m_host.bundlePath;
    QLOG_INFO(relaunchInstallerLog()) << "m_relaunchPath:" << m_relaunchPath;
    QLOG_INFO(relaunchInstallerLog()) << "Waiting to relaunch";
    if (!m_host.startDetached
        || !m_host.startDetached(m_relaunchPath, {m_host.bundlePath, QString::number(m_host.processId)})) {
        // Without the tool nobody would start the new version: keep running.
        QLOG_ERROR(relaunchInstallerLog()) << "The relaunch tool could not be started:" << m_relaunchPath;
        return;
    }
    QLOG_INFO(relaunchInstallerLog()) << "Terminating current application";
    if (m_host.requestQuit)
        m_host.requestQuit();
    QLOG_INFO(relaunchInstallerLog()) << "After relaunching...";
}

} // namespace updater
