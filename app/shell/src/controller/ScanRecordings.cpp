/*
 * Finds the recording folder a scan has produced by comparing the newest one before and after it,
 * and copies that folder elsewhere with each file checked. scanStarted and scanEnded must enclose
 * the scan, since saveLast works on what scanEnded found.
 */
#include "shell/controller/ScanRecordings.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <utility>

namespace shell {

namespace {

constexpr qint64 kChunk = 1 << 20;

// Sizes are compared first, then pieces of 1048576 bytes, so large files are not loaded whole. An
// empty read before the end is a read error and counts as different; two empty files are equal.
bool sameBytes(const QString& first, const QString& second)
{
    QFile a(first);
    QFile b(second);
    if (!a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly) || a.size() != b.size())
        return false;
    while (!a.atEnd()) {
        const QByteArray chunk = a.read(kChunk);
        if (chunk.isEmpty() || b.read(kChunk) != chunk)
            return false;
    }
    return b.atEnd();
}

} // namespace

ScanRecordings::ScanRecordings(QString logFolder)
    : m_logFolder(std::move(logFolder))
{
}

void ScanRecordings::scanStarted()
{
    m_atStart = newest(m_logFolder);
    m_last.clear();
}

void ScanRecordings::scanEnded()
{
    const QString found = newest(m_logFolder);
    // An unchanged newest folder means this scan recorded nothing, so an older recording is not
    // taken for its own.
    m_last = found != m_atStart ? found : QString();
}

QString ScanRecordings::newest(const QString& logFolder)
{
    // The names carry the time in ISO form: the last in name order is the newest.
    const QStringList names = QDir(logFolder).entryList(
        {QStringLiteral("record_*")}, QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    return names.isEmpty() ? QString() : QDir(logFolder).absoluteFilePath(names.constLast());
}

bool ScanRecordings::copyChecked(const QString& from, const QString& to)
{
    // QFile::copy does not overwrite, so an existing target has to go first.
    if (QFileInfo::exists(to) && !QFile::remove(to))
        return false;
    return QFile::copy(from, to) && sameBytes(from, to);
}

bool ScanRecordings::saveLast(const QString& folder) const
{
    if (m_last.isEmpty() || !QFileInfo(m_last).isDir())
        return false;
    const QDir source(m_last);
    const QDir target(folder);
    if (!target.mkpath(QStringLiteral(".")))
        return false;
    int copied = 0;
    QDirIterator files(
        m_last, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString from = files.next();
        const QString relative = source.relativeFilePath(from);
        const QString to = target.absoluteFilePath(relative);
        if (!QDir().mkpath(QFileInfo(to).absolutePath()) || !copyChecked(from, to))
            return false;
        ++copied;
    }
    // A recording without files counts as not saved.
    return copied > 0;
}

} // namespace shell
