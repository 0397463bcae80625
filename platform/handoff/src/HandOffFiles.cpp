/*
 * Turns free text into file names and creates uniquely named files under them. Both functions that
 * create files first prepare the folder, then let QTemporaryFile fill in the XXXXXX of the
 * template and create the file. They switch off its automatic removal only once everything before
 * has succeeded.
 */
#include "handoff/HandOffFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>

namespace handoff {

namespace {

bool isUnsafe(QChar c)
{
    static const QString special = QStringLiteral("/\\:*?\"<>|$`'&;!{}[]~#%");
    return c.category() == QChar::Other_Control || c.category() == QChar::Other_Format || special.contains(c);
}

// The folder, made for this user alone when it is missing.
bool prepareFolder(const QString& folder)
{
    if (QDir(folder).exists())
        return true;
    if (!QDir().mkpath(folder))
        return false;
    // Reached only for a folder made just now: an existing one keeps its permissions, and parents
    // made by mkpath keep their defaults.
    return QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Only baseName is cleaned; the suffix goes in as given. "Scan 1" with "jpg" gives "Scan
// 1-XXXXXX.jpg" inside the folder.
QString uniqueTemplate(const QString& folder, const QString& baseName, const QString& suffix)
{
    return QDir(folder).filePath(
        safeNameComponent(baseName, QStringLiteral("scan")) + QStringLiteral("-XXXXXX.") + suffix);
}

} // namespace

QString safeNameComponent(const QString& text, const QString& fallback)
{
    QString name;
    name.reserve(text.size());
    // Replacing comes before the dots are dropped: "../../etc/passwd" becomes "..-..-etc-passwd"
    // and then "-..-etc-passwd".
    for (const QChar c : text)
        name.append(isUnsafe(c) ? QLatin1Char('-') : c);
    while (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    // Trimming can empty the name, as with two spaces, so the fallback is chosen last.
    name = name.trimmed();
    return name.isEmpty() ? fallback : name;
}

QString writeUniqueImage(const QImage& image, const QString& folder, const QString& baseName, int quality)
{
    if (!prepareFolder(folder))
        return QString();
    QTemporaryFile file(uniqueTemplate(folder, baseName, QStringLiteral("jpg")));
    if (!file.open() || !image.save(&file, "JPEG", quality) || !file.flush())
        return QString(); // the temporary file removes itself
    file.setAutoRemove(false);
    return file.fileName();
}

QString uniquePath(const QString& folder, const QString& baseName, const QString& suffix)
{
    if (!prepareFolder(folder))
        return QString();
    // Reserving the name by creating the file keeps a second run from taking it.
    QTemporaryFile file(uniqueTemplate(folder, baseName, suffix));
    if (!file.open())
        return QString();
    file.setAutoRemove(false);
    return file.fileName();
}

} // namespace handoff
