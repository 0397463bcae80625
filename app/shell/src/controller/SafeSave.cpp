#include "shell/controller/SafeSave.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

#include <exception>

namespace shell {

namespace {

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

} // namespace

bool copyFileSafely(const QString& source, const QString& target, QString* error)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        setError(error, in.errorString());
        return false;
    }
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly)) {
        setError(error, out.errorString());
        return false;
    }
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(1 << 16);
        if (chunk.isEmpty() || out.write(chunk) != chunk.size()) {
            setError(error, chunk.isEmpty() ? in.errorString() : out.errorString());
            out.cancelWriting();
            return false;
        }
    }
    if (!out.commit()) {
        setError(error, out.errorString());
        return false;
    }
    return true;
}

bool replaceFileSafely(const QString& target, const QString& workFolder,
    const std::function<bool(const QString& path)>& write, QString* error, const SafeCopy& copy)
{
    const QFileInfo info(target);
    if (!QDir().mkpath(workFolder)) {
        setError(error, QStringLiteral("the folder %1 cannot be made").arg(workFolder));
        return false;
    }
    QString workPath;
    {
        // Reserves a unique name; the writer replaces the file.
        QTemporaryFile reserve(QDir(workFolder).absoluteFilePath(QStringLiteral("save-XXXXXX.") + info.suffix()));
        reserve.setAutoRemove(false);
        if (!reserve.open()) {
            setError(error, reserve.errorString());
            return false;
        }
        workPath = reserve.fileName();
    }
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
    } else {
        saved = copy ? copy(workPath, target, error) : copyFileSafely(workPath, target, error);
    }
    QFile::remove(workPath);
    return saved;
}

void removeLeftoverSaves(const QString& workFolder)
{
    QDir folder(workFolder);
    for (const QString& name : folder.entryList({QStringLiteral("save-*")}, QDir::Files | QDir::Hidden | QDir::System))
        folder.remove(name);
}

} // namespace shell
