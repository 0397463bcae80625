/*
 * Holds the file work that module and skin installation share: scratch folders, reading a
 * package's description, listing folders and unpacking. Callers own the scratch folder they get,
 * and its files last as long as that object. Reading a description extracts single entries, while
 * extractModuleFolder() accepts or refuses a package as a whole.
 */
#include "PackageFiles.h"

#include "PackageLog.h"
#include "logbook/GenericLazySingleton.h"
#include "logbook/PathsPool.h"
#include "veneer/ZipExtractor.h"
#include "veneer/packages/VersionInfo.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>

namespace packages {

QString tempFolder()
{
    return pb_utilities::GenericLazySingleton<pb_utilities::PathsPool>::instance()->tempDir();
}

std::unique_ptr<QTemporaryDir> scratchFolder()
{
    // QTemporaryDir does not create missing parent folders. Callers still have to test isValid()
    // on the result.
    QDir().mkpath(tempFolder());
    return std::make_unique<QTemporaryDir>(QDir(tempFolder()).filePath(QStringLiteral("package-XXXXXX")));
}

bool readDescriptions(const QString& package, const std::function<bool(const QString& file)>& read)
{
    pb_utilities::IO::ZipExtractor zip(package);
    if (!zip.isOkay())
        return false;
    const std::unique_ptr<QTemporaryDir> scratch = scratchFolder();
    if (!scratch->isValid())
        return false;
    for (const QString& entry : zip.files()) {
        // The name may appear anywhere in the entry's path, so files in subfolders match too;
        // entries that are folders are skipped.
        if (!entry.contains(QLatin1String(Modules::kMetaInfoFileName), Qt::CaseInsensitive)
            || entry.endsWith('/'))
            continue;
        if (!zip.extractFile(entry, scratch->path()))
            continue;
        // The file is gone once this function returns, so `read` has to take what it needs during
        // the call.
        if (read(scratch->path() + QLatin1Char('/') + entry))
            return true;
    }
    return false;
}

// "abc.1.xpak" gives "abc", a name without a dot is returned whole, and ".abc" gives an empty
// text.
QString baseNameOf(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    const int dot = name.indexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}

QStringList entriesOf(const QString& folder)
{
    QStringList entries
        = QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::NoSort);
    std::sort(entries.begin(), entries.end(),
        [](const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive) < 0; });
    return entries;
}

bool extractModuleFolder(const QString& package, const QString& id, const QString& destination)
{
    pb_utilities::IO::ZipExtractor zip(package);
    if (!zip.isOkay())
        return false;
    const QStringList entries = zip.files();
    const QString top = id + QLatin1Char('/');
    // The id becomes part of a path, so it must be a single plain folder name.
    if (id.isEmpty() || id.contains(QLatin1Char('/')) || id == QLatin1String(".") || id == QLatin1String("..")
        || entries.isEmpty()) {
        QLOG_ERROR(moduleToolsLogger()) << "The package has no folder of its id: " << package;
        return false;
    }
    for (const QString& entry : entries) {
        // The slash in `top` keeps similar names apart: with the id "abc", "abc/x" passes and
        // "abcd/x" is refused.
        if (!entry.startsWith(top) && entry != top) {
            QLOG_ERROR(moduleToolsLogger())
                << "The package holds an entry outside its folder " << id << ": " << entry;
            return false;
        }
    }
    // The extractor checks every entry before it writes one, and removes
    // what it made when one fails.
    // extractAll() starts at the current entry, which files() moved.
    pb_utilities::IO::ZipExtractor fresh(package);
    return fresh.isOkay() && fresh.extractAll(destination);
}

} // namespace packages
