/*
 * Creates folders and files for the current user alone. The checks and mode changes go through an
 * open descriptor and not the path, so they apply to the very object that was opened.
 * preparePrivateFolder builds on ensurePrivateFolder, and preparePrivateFile on openPrivateFile.
 */
#include "logbook/PrivateFolder.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pb_utilities {

namespace {

bool makeMissingFolders(const QByteArray& path)
{
    // Starts at 1 to skip the root slash: "/a/b/c" makes "/a" and "/a/b" here, and the last mkdir
    // makes the full path. Folders that already exist are passed over with their mode unchanged.
    for (int slash = path.indexOf('/', 1); slash != -1; slash = path.indexOf('/', slash + 1)) {
        if (mkdir(path.left(slash).constData(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    return mkdir(path.constData(), 0700) == 0 || errno == EEXIST;
}

} // namespace

bool ensurePrivateFolder(const QString& path)
{
    if (!QDir::isAbsolutePath(path))
        return false;
    const QByteArray native = QFile::encodeName(QDir::cleanPath(path));
    if (!makeMissingFolders(native))
        return false;

    // Check and tighten through one descriptor so a link swapped in between
    // cannot redirect the change of mode.
    const int fd = open(native.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    bool ok = fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid();
    // Mode 0755 masked with 077 leaves 055, so it is tightened; 0700 leaves 0 and is not touched.
    if (ok && (st.st_mode & 077) != 0)
        ok = fchmod(fd, 0700) == 0;
    close(fd);
    return ok;
}

QString preparePrivateFolder(const QString& path)
{
    if (ensurePrivateFolder(path))
        return path;
    QByteArray pattern = QFile::encodeName(QDir::tempPath() + QStringLiteral("/quillpad-XXXXXX"));
    // mkdtemp replaces the X characters in the buffer itself, so pattern holds the real name
    // afterwards.
    if (mkdtemp(pattern.data()) != nullptr) {
        QString fallback = QFile::decodeName(pattern);
        qWarning() << "The temporary folder" << path << "is not private; using" << fallback;
        return fallback;
    }
    qWarning() << "No private temporary folder could be made; tried" << path;
    return path;
}

int openPrivateFile(const QString& path, int flags)
{
    const QByteArray native = QFile::encodeName(path);
    const int fd = open(native.constData(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | flags, 0600);
    if (fd < 0)
        return -1;
    struct stat st;
    // The 0600 given to open counts only for a new file, hence the fchmod for an existing one.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || (st.st_uid == geteuid() && fchmod(fd, 0600) != 0)) {
        // Saved first because close may overwrite errno.
        const int error = errno;
        close(fd);
        errno = error != 0 ? error : EINVAL;
        return -1;
    }
    return fd;
}

bool preparePrivateFile(const QString& path)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (!QFileInfo::exists(folder) && !makeMissingFolders(QFile::encodeName(QDir::cleanPath(folder))))
        return false;
    // Without O_TRUNC, an existing file keeps its contents.
    const int fd = openPrivateFile(path, 0);
    if (fd < 0)
        return false;
    close(fd);
    return true;
}

} // namespace pb_utilities
