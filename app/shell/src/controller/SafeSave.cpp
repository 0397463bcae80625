#include "shell/controller/SafeSave.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

#include <cstdio>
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

bool replaceFileSafely(const QString& target, const std::function<bool(const QString& path)>& write, QString* error)
{
    const QFileInfo info(target);
    QString temporaryPath;
    {
        // Reserves a unique name beside the target; the writer replaces it.
        QTemporaryFile reserve(info.absolutePath() + QStringLiteral("/.") + info.completeBaseName()
            + QStringLiteral(".XXXXXX.") + info.suffix());
        reserve.setAutoRemove(false);
        if (!reserve.open()) {
            setError(error, reserve.errorString());
            return false;
        }
        temporaryPath = reserve.fileName();
    }
    bool written = false;
    try {
        written = write(temporaryPath);
    } catch (const std::exception& e) {
        setError(error, QString::fromUtf8(e.what()));
    }
    const QFileInfo made(temporaryPath);
    if (!written || !made.isFile() || made.size() == 0) {
        if (written)
            setError(error, QStringLiteral("nothing was written"));
        else if (error && error->isEmpty())
            setError(error, QStringLiteral("the file could not be written"));
        QFile::remove(temporaryPath);
        return false;
    }
    QFile::setPermissions(temporaryPath, info.exists() ? QFile::permissions(target)
                                                       : QFileDevice::ReadOwner | QFileDevice::WriteOwner
                | QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    // rename() replaces the target in one step on the same file system.
    if (std::rename(QFile::encodeName(temporaryPath).constData(), QFile::encodeName(target).constData()) != 0) {
        setError(error, QStringLiteral("the file could not be moved into place"));
        QFile::remove(temporaryPath);
        return false;
    }
    return true;
}

} // namespace shell
