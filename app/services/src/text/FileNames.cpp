/*
 * Makes and advances the folder and file names of scans, and deletes folder trees. Names from the
 * settings pass through safeFileName before they go into a path. nextScanFileName counts up the
 * file prefix first and turns to the folder when the prefix cannot count on.
 */
#include "services/text/FileNames.h"

#include "logbook/PathsPool.h"
#include "veneer/ConfigUi.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <iostream>

namespace Utilities {

// Keeps the length and makes the name a single path component: "a/b" becomes "a_b". A name of dots
// alone, such as "..", would still mean a folder, so it turns into underscores. An empty name
// stays empty.
QString safeFileName(const QString& name)
{
    const QChar replacement = QLatin1Char('_');
    QString safe = name;
    bool dotsOnly = true;
    for (QChar& c : safe) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20 || c.unicode() == 0x7f)
            c = replacement;
        if (c != QLatin1Char('.'))
            dotsOnly = false;
    }
    if (dotsOnly)
        safe.fill(replacement);
    return safe;
}

// Returns the number of entries it tried to remove, the folder itself included: a folder with two
// files gives 3. A path that is no folder, or a link to one, gives 0 and is left alone.
int deleteRecursive(const QString& path)
{
    const QFileInfo start(path);
    if (!start.isDir() || start.isSymLink()) {
        std::cout << "Utilities::deleteRecursive() Cannot delete a path:  " << std::endl
                  << "The path '" << path.toStdString() << "' doesn't exist!" << std::endl;
        return 0;
    }

    QDir folder(path);
    int count = 0;
    for (const QFileInfo& entry : folder.entryInfoList()) {
        const QString name = entry.fileName();
        if (name == QLatin1String(".") || name == QLatin1String(".."))
            continue;
        // A link to a folder is removed like a file. Following it could delete files outside the
        // tree.
        if (entry.isDir() && !entry.isSymLink()) {
            count += deleteRecursive(entry.filePath());
            continue;
        }
        ++count;
        if (!QFile::remove(entry.filePath()))
            std::cout << "Error removing file '" << entry.path().toStdString() << "/" << name.toStdString()
                      << "'." << std::endl;
    }
    // rmdir takes empty folders only, so it has to come after the loop.
    folder.rmdir(folder.absolutePath());
    return count + 1;
}

// Keeps the counter's width and the text around it: "a09b" becomes "a10b". When the carry is left
// over, "a99" has wrapped to "a00" and the result is false; without digits the result is false too
// and the name unchanged.
bool incrementNumberInName(QString& name)
{
    // The counter: the last run of digits (digits of any script count).
    int end = name.size();
    while (end > 0 && !name.at(end - 1).isDigit())
        --end;
    int begin = end;
    while (begin > 0 && name.at(begin - 1).isDigit())
        --begin;
    if (begin == end)
        return false;

    // Decimal increment on the digits themselves, so that any width works.
    QString counter(end - begin, QLatin1Char('0'));
    int carry = 1;
    for (int i = end - 1; i >= begin; --i) {
        // digitValue reads digits of any script, while the counter is written back in 0 to 9.
        const int digit = name.at(i).digitValue() + carry;
        carry = digit / 10;
        counter[i - begin] = QLatin1Char(static_cast<char>('0' + digit % 10));
    }
    name.replace(begin, end - begin, counter);
    return carry == 0;
}

// If either name is empty, both are taken from the settings. Prefix "p99" in folder "s01" becomes
// "p00" in "s02": the wrapped prefix starts the new folder's count. False means that the folder
// could not count on either.
bool nextScanFileName(QString& prefix, QString& folder, bool increment)
{
    if (prefix.isEmpty() || folder.isEmpty()) {
        const pb_utilities::ConfigUi settings;
        prefix = safeFileName(settings.filenamePrefix());
        folder = safeFileName(settings.scansDirectory());
    }
    if (!increment)
        return true;
    if (incrementNumberInName(prefix))
        return true;
    return incrementNumberInName(folder);
}

QString defaultScanFilePath()
{
    QString prefix;
    QString scans;
    {
        const pb_utilities::ConfigUi settings;
        prefix = safeFileName(settings.filenamePrefix());
        scans = safeFileName(settings.scansDirectory());
    }
    // Joined below without a separator, so a slash after the temporary folder has to be part of
    // tempDir itself.
    const QString& temp = pb_utilities::GenericLazySingleton<pb_utilities::PathsPool>::instance()->tempDir();
    const QString folder
        = QDir(temp + QStringLiteral("FilePreview_") + QLatin1Char('/') + scans).absolutePath();
    return folder + QLatin1Char('/') + prefix;
}

} // namespace Utilities
