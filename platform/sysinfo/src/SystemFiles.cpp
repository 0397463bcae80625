#include "sysinfo/SystemFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace platform::sysinfo {

namespace {

// Description files are small; a limit keeps a odd file (or a fixture
// pointing at a device) from being read without end.
constexpr qint64 kMaxFileSize = 4 * 1024 * 1024;
// The kernel serves /proc/sys files through a buffer of the size asked for
// and refuses a large one ("Cannot allocate memory"): read in pieces.
constexpr qint64 kReadPiece = 64 * 1024;

} // namespace

SystemFiles::SystemFiles(QString rootFolder)
    : m_rootFolder(rootFolder.isEmpty() ? QStringLiteral("/") : std::move(rootFolder))
{
}

bool SystemFiles::isLiveSystem() const
{
    return QDir(m_rootFolder).canonicalPath() == QLatin1String("/");
}

QString SystemFiles::absolutePath(const QString& relativePath) const
{
    return QDir(m_rootFolder).filePath(relativePath);
}

std::optional<QByteArray> SystemFiles::read(const QString& relativePath) const
{
    QFile file(absolutePath(relativePath));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Files under /proc and /sys report size 0 until read: read to the end.
    QByteArray data;
    while (data.size() < kMaxFileSize) {
        const QByteArray piece = file.read(std::min(kReadPiece, kMaxFileSize - data.size()));
        if (file.error() != QFileDevice::NoError)
            return std::nullopt;
        if (piece.isEmpty())
            break;
        data += piece;
    }
    return data;
}

std::optional<QString> SystemFiles::readLine(const QString& relativePath) const
{
    const std::optional<QByteArray> data = read(relativePath);
    if (!data)
        return std::nullopt;
    const int end = data->indexOf('\n');
    const QString line = QString::fromUtf8(end < 0 ? *data : data->left(end)).trimmed();
    if (line.isEmpty())
        return std::nullopt;
    return line;
}

QStringList SystemFiles::list(const QString& relativeFolder) const
{
    return QDir(absolutePath(relativeFolder))
        .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

QString SystemFiles::linkTargetName(const QString& relativePath) const
{
    const QString target = QFileInfo(absolutePath(relativePath)).symLinkTarget();
    return target.isEmpty() ? QString() : QFileInfo(target).fileName();
}

} // namespace platform::sysinfo
