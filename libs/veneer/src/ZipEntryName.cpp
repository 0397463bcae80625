/*
 * Decides whether a zip entry may be written and where, in three steps: the raw name, the cleaned
 * target path, and the real location after links are resolved.
 */
#include "ZipEntryName.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace pb_utilities {
namespace IO {

const char* unsafeEntryNameReason(const QByteArray& name)
{
    // The reasons continue a sentence about the entry, so they start with a verb.
    if (name.isEmpty())
        return "has an empty name";
    if (name.size() > kMaxEntryNameBytes)
        return "has a name longer than 255 bytes";
    if (name.contains('\0'))
        return "has a name with a null character";
    // Both separators count: archives made on other systems use "\".
    QString path = QString::fromUtf8(name);
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
    if (path.startsWith(QLatin1Char('/')) || drive.match(path).hasMatch())
        return "has an absolute name";
    // Only a whole path part of two dots is refused: "a/../b" is, "a..b" is not.
    if (path.split(QLatin1Char('/')).contains(QStringLiteral("..")))
        return "has a name that climbs out of its folder";
    return nullptr;
}

QString entryTargetPath(const QString& destination, const QString& name)
{
    const QString root = QDir::cleanPath(QDir(destination).absolutePath());
    QString target = QDir::cleanPath(root + QLatin1Char('/') + name);
    // The slash in the prefix matters: for the root "/out", the target "/output/x" must not count
    // as inside.
    if (target != root && !target.startsWith(root + QLatin1Char('/')))
        return QString();
    return target;
}

bool staysInside(const QString& destination, const QString& path)
{
    const QString root = QFileInfo(destination).canonicalFilePath();
    // A path that does not exist resolves to an empty string and so gives false.
    const QString resolved = QFileInfo(path).canonicalFilePath();
    return !root.isEmpty() && (resolved == root || resolved.startsWith(root + QLatin1Char('/')));
}

} // namespace IO
} // namespace pb_utilities
