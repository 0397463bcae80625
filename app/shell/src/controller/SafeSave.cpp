/*
 * Saves files by way of a temporary one, so that the target is not left half written.
 * replaceFileSafely() lets a writer fill a uniquely named work file, then passes it to the
 * caller's copy function or, without one, to copyFileSafely(), which streams it through a
 * QSaveFile. The error and disk-full outputs are optional.
 */
#include "shell/controller/SafeSave.h"

#include "veneer/WholeWrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>
#include <QTemporaryFile>

#include <exception>

namespace shell {

namespace {

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

void setDiskFull(bool* diskFull, bool full)
{
    if (diskFull)
        *diskFull = full;
}

} // namespace

bool copyFileSafely(const QString& source, const QString& target, QString* error, bool* diskFull)
{
    // Reset first, so that the early return for an unreadable source does not report a full disk.
    setDiskFull(diskFull, false);
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        setError(error, in.errorString());
        return false;
    }
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly)) {
        setError(error, out.errorString());
        setDiskFull(diskFull, pb_utilities::ranOutOfSpace(out));
        return false;
    }
    while (!in.atEnd()) {
        // Copies 64 KiB at a time, so a large file is not held in memory whole: 150,000 bytes take
        // rounds of 65,536, 65,536 and 18,928.
        const QByteArray chunk = in.read(1 << 16);
        // An empty chunk before the end means that reading failed; the error text then comes from
        // the source, and the disk does not count as full.
        if (chunk.isEmpty() || !pb_utilities::writeWhole(out, chunk)) {
            setError(error, chunk.isEmpty() ? in.errorString() : out.errorString());
            setDiskFull(diskFull, !chunk.isEmpty() && pb_utilities::ranOutOfSpace(out));
            out.cancelWriting();
            return false;
        }
    }
    // Until the commit succeeds, the target keeps its old content.
    if (!out.commit()) {
        setError(error, out.errorString());
        setDiskFull(diskFull, pb_utilities::ranOutOfSpace(out));
        return false;
    }
    return true;
}

bool replaceFileSafely(const QString& target, const QString& workFolder,
    const std::function<bool(const QString& path)>& write, QString* error, bool* diskFull,
    const SafeCopy& copy)
{
    setDiskFull(diskFull, false);
    const QFileInfo info(target);
    if (!QDir().mkpath(workFolder)) {
        setError(error, QStringLiteral("the folder %1 cannot be made").arg(workFolder));
        return false;
    }
    QString workPath;
    {
        // Reserves a unique name; the writer replaces the file.
        QTemporaryFile reserve(
            QDir(workFolder).absoluteFilePath(QStringLiteral("save-XXXXXX.") + info.suffix()));
        // The file must outlast this block to keep its name reserved; the removal at the end of
        // the function deletes it.
        reserve.setAutoRemove(false);
        if (!reserve.open()) {
            setError(error, reserve.errorString());
            setDiskFull(diskFull, pb_utilities::ranOutOfSpace(reserve));
            return false;
        }
        workPath = reserve.fileName();
    }
    // Stays false if the writer throws, so an exception ends in the same branch as a writer that
    // returns false.
    bool written = false;
    try {
        written = write(workPath);
    } catch (const std::exception& e) {
        setError(error, QString::fromUtf8(e.what()));
    }
    const QFileInfo made(workPath);
    bool saved = false;
    if (!written || !made.isFile() || made.size() == 0) {
        if (written)
            setError(error, QStringLiteral("nothing was written"));
        else if (error && error->isEmpty())
            setError(error, QStringLiteral("the file could not be written"));
        // The writer gives no reason of its own: a work folder with no room
        // left is the likely one.
        setDiskFull(diskFull, QStorageInfo(workFolder).bytesAvailable() == 0);
    } else {
        // A custom copy function is not handed diskFull, so the flag keeps the false set at the
        // start.
        saved = copy ? copy(workPath, target, error) : copyFileSafely(workPath, target, error, diskFull);
    }
    QFile::remove(workPath);
    return saved;
}

// Matches every file whose name begins with save-, so it must not run while a save is using this
// folder.
void removeLeftoverSaves(const QString& workFolder)
{
    QDir folder(workFolder);
    for (const QString& name :
        folder.entryList({QStringLiteral("save-*")}, QDir::Files | QDir::Hidden | QDir::System))
        folder.remove(name);
}

} // namespace shell
