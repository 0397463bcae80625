/*
 * Keeps the files of this process from other accounts and clears temporary files and folders by
 * name pattern, counting those really removed.
 */
#include "shell/startup/PrivateFiles.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>

namespace shell {

// Affects the whole process from here on: a file requested with mode 0666 is created as 0600.
void keepNewFilesPrivate()
{
    ::umask(S_IRWXG | S_IRWXO);
}

int removeLeftoverScanFiles(const QString& tempDir)
{
    // QDir takes an empty path as the current folder, which would then be searched instead.
    if (tempDir.isEmpty())
        return 0;
    const QDir folder(tempDir);
    int removed = 0;
    for (const QString& name : folder.entryList({QStringLiteral("manager*.bin")}, QDir::Files | QDir::Hidden))
        removed += QFile::remove(folder.absoluteFilePath(name)) ? 1 : 0;
    return removed;
}

int removeLeftoverPackageFolders(const QString& tempDir)
{
    if (tempDir.isEmpty())
        return 0;
    const QDir folder(tempDir);
    int removed = 0;
    // QTemporaryDir's six random characters after the fixed name.
    for (const QString& name :
        folder.entryList({QStringLiteral("package-??????")}, QDir::Dirs | QDir::Hidden))
        removed += QDir(folder.absoluteFilePath(name)).removeRecursively() ? 1 : 0;
    return removed;
}

} // namespace shell
