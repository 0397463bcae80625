#include "settings/TypedSettings.h"

#include "TypedFormat.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QStandardPaths>

#include <cerrno>
#include <sys/stat.h>

namespace platform::settings {

namespace {

// Guards the copy of the system scope's folder that the write function reads.
QMutex& machineWideMutex()
{
    static QMutex mutex;
    return mutex;
}

QString& machineWide()
{
    static QString folder;
    return folder;
}

// Guards the folder overrides and the folders last handed to QSettings.
QMutex& folderMutex()
{
    static QMutex mutex;
    return mutex;
}

struct Folders {
    QString userOverride;
    QString systemOverride;
    QString brandOverride;
    QString userApplied;
    QString systemApplied;
};

Folders& folders()
{
    static Folders state;
    return state;
}

QString defaultFolder(QSettings::Scope scope)
{
    if (scope == QSettings::UserScope)
        return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    // One fixed machine-wide folder, the one the administrator helper writes:
    // desktops put their own folders first in XDG_CONFIG_DIRS, so following
    // that list would read the machine's settings from a folder nothing writes.
    const QString chosen = qEnvironmentVariable("QP_SYSTEM_SETTINGS_DIR");
    if (QDir::isAbsolutePath(chosen))
        return QDir::cleanPath(chosen);
    return QStringLiteral("/etc/xdg");
}

QString folderLocked(QSettings::Scope scope)
{
    const Folders& state = folders();
    const QString& override = scope == QSettings::UserScope ? state.userOverride : state.systemOverride;
    return override.isEmpty() ? defaultFolder(scope) : override;
}

// QSettings keeps one folder per format and scope for the whole process; the
// user folder follows HOME and XDG_CONFIG_HOME as they are when a store is
// opened, so both are handed to QSettings again whenever they changed.
void applyFoldersLocked(QSettings::Format format)
{
    Folders& state = folders();
    const QString user = folderLocked(QSettings::UserScope);
    const QString system = folderLocked(QSettings::SystemScope);
    if (user != state.userApplied) {
        QSettings::setPath(format, QSettings::UserScope, user);
        state.userApplied = user;
    }
    if (system != state.systemApplied) {
        QSettings::setPath(format, QSettings::SystemScope, system);
        state.systemApplied = system;
        QMutexLocker lock(&machineWideMutex());
        machineWide() = system;
    }
}

} // namespace

namespace detail {

QString machineWideFolder()
{
    QMutexLocker lock(&machineWideMutex());
    return machineWide();
}

bool makePrivateFolders(const QString& folder)
{
    const QByteArray path = QFile::encodeName(QDir::cleanPath(folder));
    for (int slash = path.indexOf('/', 1); slash != -1; slash = path.indexOf('/', slash + 1)) {
        if (mkdir(path.left(slash).constData(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    return mkdir(path.constData(), 0700) == 0 || errno == EEXIST;
}

QString scopeFolderOverride(QSettings::Scope scope)
{
    QMutexLocker lock(&folderMutex());
    return scope == QSettings::UserScope ? folders().userOverride : folders().systemOverride;
}

} // namespace detail

QSettings::Format typedFormat()
{
    static const QSettings::Format format = QSettings::registerFormat(
        QStringLiteral("tconf"), &detail::readTypedStore, &detail::writeTypedStore, Qt::CaseSensitive);
    return format;
}

QString scopeFolder(QSettings::Scope scope)
{
    QMutexLocker lock(&folderMutex());
    return folderLocked(scope);
}

void setScopeFolder(QSettings::Scope scope, const QString& folder)
{
    QMutexLocker lock(&folderMutex());
    const QString cleaned = folder.isEmpty() ? QString() : QDir::cleanPath(QDir(folder).absolutePath());
    if (scope == QSettings::UserScope)
        folders().userOverride = cleaned;
    else
        folders().systemOverride = cleaned;
}

std::unique_ptr<QSettings> openStore(
    QSettings::Scope scope, const QString& organisation, const QString& application)
{
    const QSettings::Format format = typedFormat();
    QMutexLocker lock(&folderMutex());
    applyFoldersLocked(format);
    // Constructed under the lock so that the folders cannot change between
    // handing them to QSettings and QSettings resolving the file names.
    auto store = std::make_unique<QSettings>(format, scope, organisation, application);
    // The user's folders are made for the user alone before QSettings
    // makes them with the umask's mode.
    if (scope == QSettings::UserScope)
        detail::makePrivateFolders(QFileInfo(store->fileName()).absolutePath());
    return store;
}

QString setAsideIfDamaged(QSettings::Scope scope, const QString& organisation, const QString& application)
{
    QString fileName;
    {
        const auto store = openStore(scope, organisation, application);
        if (store->status() != QSettings::FormatError)
            return QString();
        fileName = store->fileName();
    }
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = fileName + QStringLiteral(".damaged-") + stamp;
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = fileName + QStringLiteral(".damaged-") + stamp + QLatin1Char('-') + QString::number(n);
    if (!QFile::rename(fileName, aside))
        return QString();
    detail::forgetDamaged(fileName);
    return aside;
}

std::unique_ptr<QSettings> openFile(const QString& fileName)
{
    return std::make_unique<QSettings>(fileName, typedFormat());
}

QString brandDefaultsFile(const QString& product, const QString& skin)
{
    QString folder;
    {
        QMutexLocker lock(&folderMutex());
        folder = folders().brandOverride.isEmpty() ? folderLocked(QSettings::SystemScope)
                                                   : folders().brandOverride;
    }
    return folder + QLatin1Char('/') + product + QLatin1Char('/') + skin + QStringLiteral("/Settings.tconf");
}

void setBrandDefaultsFolder(const QString& folder)
{
    QMutexLocker lock(&folderMutex());
    folders().brandOverride = folder.isEmpty() ? QString() : QDir::cleanPath(QDir(folder).absolutePath());
}

bool canWrite(const QSettings& store)
{
    return store.status() == QSettings::NoError && store.isWritable();
}

bool commit(QSettings& store)
{
    if (store.status() != QSettings::NoError)
        return false;
    store.sync();
    return store.status() == QSettings::NoError;
}

} // namespace platform::settings
