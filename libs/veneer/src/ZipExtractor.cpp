/*
 * Lists and unpacks zip archives through minizip, from a path or from bytes in memory. The minizip
 * handle keeps one current entry: the lookups and listings move it, and extractEntry writes it
 * after checking it. extractAll walks the entries twice, first checking the declared names and
 * sizes, then writing, and keeps a list of what it makes so that a failure can be undone. An
 * archive without entries, which minizip does not open, is recognised separately and counts as
 * valid.
 */
#include "veneer/ZipExtractor.h"

#include "ZipEntryName.h"
#include "ZipMemoryIo.h"
#include "veneer/Logger.h"

#include <unzip.h>

#include <log4cplus/loggingmacros.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

#include <algorithm>
#include <memory>

namespace pb_utilities {
namespace IO {

namespace {

// The size of m_buffer, which each constructor allocates, and of one step of the copy loop.
constexpr int kBufferSize = 8192;
// The owner's execute bit of a Unix mode kept in the upper 16 bits.
constexpr uLong kOwnerExecuteAttribute = 0x400000;
// minizip compares names without regard to ASCII case with this value.
constexpr int kCaseInsensitive = 2;

log4cplus::Logger& logger()
{
    // Fetched on first use and kept, so no logger is requested while statics are being
    // initialised.
    static log4cplus::Logger instance = Logging::Secret::getLogger("Ui.Utilities");
    return instance;
}

unzFile handle(void* archive)
{
    return static_cast<unzFile>(archive);
}

// A snapshot of the archive's current entry, filled by readCurrentEntry; moving on in the archive
// does not change it.
struct Entry {
    unz_file_info64 info;
    QByteArray name; // at most kMaxEntryNameBytes bytes
    // When set, `name` holds only the first 255 bytes and must not be used as a path.
    bool oversize = false;

    // A Unix symbolic link (its data is the link's target): packages hold
    // files and folders only, so such an entry is never written.
    bool isLink() const { return ((info.external_fa >> 16) & S_IFMT) == S_IFLNK; }

    // Why the entry must not be written, or null.
    const char* refusal(const ZipExtractor::Limits& limits) const
    {
        // Tested here because the name is already cut to 255 bytes, so the length test in
        // unsafeEntryNameReason could not notice it.
        if (oversize)
            return "has a name longer than 255 bytes";
        if (isLink())
            return "is a symbolic link";
        // Uses the size the archive declares, so nothing has to be unpacked to refuse the entry.
        if (info.uncompressed_size > ZPOS64_T(limits.totalBytes))
            return "expands beyond the size an archive may have";
        // Small entries are exempt from the ratio. The division rounds down: with a ratio of 100,
        // 10000 bytes from 101 give 99 and pass, while 10000 from 100 are refused. The lower bound
        // of 1 avoids dividing by zero for an entry that declares no compressed bytes.
        if (info.uncompressed_size > ZPOS64_T(limits.ratioFreeBytes)
            && info.uncompressed_size / std::max<ZPOS64_T>(info.compressed_size, 1) >= ZPOS64_T(limits.ratio))
            return "expands far more than any package does";
        return unsafeEntryNameReason(name);
    }
};

int readCurrentEntry(unzFile archive, Entry& entry)
{
    // One byte more than the longest name accepted, so that such a name still has its terminating
    // null.
    char name[kMaxEntryNameBytes + 1] = {};
    const int result
        = unzGetCurrentFileInfo64(archive, &entry.info, name, sizeof(name), nullptr, 0, nullptr, 0);
    if (result != UNZ_OK)
        return result;
    entry.oversize = entry.info.size_filename > static_cast<uLong>(kMaxEntryNameBytes);
    // Built with an explicit length, not up to the first null, so that a null byte inside the name
    // survives for unsafeEntryNameReason to find.
    entry.name
        = QByteArray(name, static_cast<int>(qMin<uLong>(entry.info.size_filename, kMaxEntryNameBytes)));
    return UNZ_OK;
}

bool isFolderEntry(const QByteArray& name)
{
    // Zip marks a folder only by the separator at the end of its name; both kinds count, as in the
    // name check.
    return name.endsWith('/') || name.endsWith('\\');
}

// The nearest folder of `path` (or `path` itself) that already exists.
QString nearestExisting(QString path)
{
    // The second condition stops at a path that is its own parent, such as "/". If only "/out"
    // exists, "/out/a/b" gives "/out". staysInside needs this, as it can resolve existing paths
    // only.
    while (!QFileInfo::exists(path) && path != QFileInfo(path).path())
        path = QFileInfo(path).path();
    return path;
}

// An archive of one end-of-central-directory record that counts no entries
// (minizip looks for that record only after the first byte of the file).
constexpr qint64 kEndRecordSize = 22;
// The comment's length is a 16-bit number, so the limit is 22 + 65535 = 65557 bytes.
constexpr qint64 kLongestEmptyArchive = kEndRecordSize + 0xFFFF;

bool isArchiveWithoutEntries(const QByteArray& archive)
{
    if (archive.size() < kEndRecordSize || archive.size() > kLongestEmptyArchive)
        return false;
    // The length is stored low byte first: the bytes 5 and 0 mean 5, and the archive must then be
    // exactly 27 bytes long.
    const quint16 comment = quint8(archive[20]) | quint8(archive[21]) << 8;
    return archive.startsWith(QByteArray("PK\x05\x06", 4)) && archive.mid(4, 16) == QByteArray(16, '\0')
        && archive.size() == kEndRecordSize + comment;
}

bool isArchiveWithoutEntries(const QString& path)
{
    QFile file(path);
    // The size is tested before readAll, so a large file that is no such archive is not loaded
    // into memory.
    if (!file.open(QIODevice::ReadOnly) || file.size() < kEndRecordSize || file.size() > kLongestEmptyArchive)
        return false;
    return isArchiveWithoutEntries(file.readAll());
}

unzFile openInMemory(detail::MemorySource& source)
{
    zlib_filefunc64_def functions = detail::memoryFileFunctions();
    // minizip gets the address of `source` in place of a file name, so the object must outlive the
    // handle.
    return unzOpen2_64(&source, &functions);
}

// Makes `folder` and its missing parents, noting each one made in
// `created` (outermost first) when a list is given.
bool makeFolder(const QString& folder, QStringList* created)
{
    if (QDir(folder).exists())
        return true;
    // Collected before mkpath, because afterwards new folders look like old ones. With "/out"
    // present, "/out/a/b" gives "/out/a" and then "/out/a/b".
    QStringList missing;
    for (QString path = folder; !QFileInfo::exists(path) && path != QFileInfo(path).path();
         path = QFileInfo(path).path())
        missing.prepend(path);
    if (!QDir().mkpath(folder))
        return false;
    if (created != nullptr)
        *created << missing;
    return true;
}

// Removes what an extraction made, the last made first (folders only when
// they are empty again).
void removeCreated(const QStringList& created)
{
    // Backwards, so that files go before the folder that holds them. rmdir refuses a folder that
    // is not empty, so one holding anything else stays.
    for (auto it = created.crbegin(); it != created.crend(); ++it) {
        if (QFileInfo(*it).isDir())
            QDir().rmdir(*it);
        else
            QFile::remove(*it);
    }
}

void logRefusal(const Entry& entry, const char* reason)
{
    // The dots mark a name that was cut.
    LOG4CPLUS_ERROR(logger(),
        "Refusing the entry '" << entry.name.constData() << (entry.oversize ? "..." : "")
                               << "' of the zip archive: it " << reason);
}

} // namespace

ZipExtractor::ZipExtractor(const QString& zipFile)
    : ZipExtractor(zipFile, Limits())
{
}

// The test for an archive without entries runs only when minizip has failed to open the file. It
// reads m_archive, so that member must be declared before m_withoutEntries.
ZipExtractor::ZipExtractor(const QString& zipFile, const Limits& limits)
    : m_limits(limits)
    , m_buffer(new char[kBufferSize])
    , m_archive(unzOpen64(zipFile.toUtf8().constData()))
    , m_withoutEntries(m_archive == nullptr && isArchiveWithoutEntries(zipFile))
{
}

// Members are initialised in the order the class declares them, so m_memory must come before
// m_archive, which is opened on it.
ZipExtractor::ZipExtractor(const QByteArray& archive, const Limits& limits)
    : m_limits(limits)
    , m_buffer(new char[kBufferSize])
    , m_memory(std::make_unique<detail::MemorySource>(detail::MemorySource{archive}))
    , m_archive(openInMemory(*m_memory))
    , m_withoutEntries(m_archive == nullptr && isArchiveWithoutEntries(archive))
{
}

ZipExtractor::~ZipExtractor()
{
    // The handle is closed in the body, while m_memory, which it may read from, still exists.
    if (m_archive != nullptr)
        unzClose(handle(m_archive));
    delete[] m_buffer;
}

bool ZipExtractor::isOkay() const
{
    // An archive without entries has no handle but is valid, so a method that passes this test
    // must still look at m_withoutEntries before using the handle.
    return m_archive != nullptr || m_withoutEntries;
}

// An empty list can mean an invalid archive or one without entries; isOkay tells them apart. After
// an error part of the way, the names read so far are returned.
QStringList ZipExtractor::files()
{
    QStringList names;
    if (!isOkay()) {
        LOG4CPLUS_ERROR(logger(), "The zip archive is invalid");
        return names;
    }
    if (m_withoutEntries)
        return names;
    unzFile archive = handle(m_archive);
    unz_global_info64 global;
    int result = unzGetGlobalInfo64(archive, &global);
    if (result != UNZ_OK) {
        LOG4CPLUS_ERROR(logger(), "Error " << result << " returned from unzGetGlobalInfo");
        return names;
    }
    // The listing always starts at the first entry, wherever an earlier
    // call left the current one.
    if (global.number_entry > 0 && (result = unzGoToFirstFile(archive)) != UNZ_OK) {
        LOG4CPLUS_ERROR(logger(), "Error " << result << " returned from unzGoToFirstFile");
        return names;
    }
    for (ZPOS64_T i = 0; i < global.number_entry; ++i) {
        Entry entry;
        result = readCurrentEntry(archive, entry);
        if (result != UNZ_OK) {
            LOG4CPLUS_ERROR(logger(), "Error " << result << " returned from unzGetCurrentFileInfo");
            break;
        }
        // A cut name would name another entry: leave it out.
        if (entry.oversize)
            logRefusal(entry, "has a name longer than 255 bytes");
        else
            names << QString::fromUtf8(entry.name);
        // Not after the last entry, where minizip would report the end of the list as an error.
        if (i + 1 < global.number_entry) {
            result = unzGoToNextFile(archive);
            if (result != UNZ_OK) {
                LOG4CPLUS_ERROR(logger(), "Error " << result << " returned from unzGoToNextFile");
                break;
            }
        }
    }
    return names;
}

// Returns the declared size, or -1 on failure, as 0 is a valid size. Makes the entry found the
// current one.
qint64 ZipExtractor::uncompressedFileSize(const QString& fileName)
{
    if (!isOkay()) {
        LOG4CPLUS_ERROR(logger(), "The zip archive is invalid");
        return -1;
    }
    unzFile archive = handle(m_archive);
    // A lookup of "README.txt" also finds "readme.TXT". m_withoutEntries is tested first because
    // the handle is null then.
    if (m_withoutEntries || unzLocateFile(archive, fileName.toUtf8().constData(), kCaseInsensitive) != UNZ_OK)
        return -1;
    unz_file_info64 info;
    const int result = unzGetCurrentFileInfo64(archive, &info, nullptr, 0, nullptr, 0, nullptr, 0);
    if (result != UNZ_OK) {
        LOG4CPLUS_ERROR(logger(), "Error " << result << " returned from unzGetCurrentFileInfo");
        return -1;
    }
    return static_cast<qint64>(info.uncompressed_size);
}

bool ZipExtractor::extractFile(const QString& fileName, const QString& destination)
{
    if (!isOkay()) {
        LOG4CPLUS_ERROR(logger(), "The zip archive is invalid");
        return false;
    }
    const QByteArray name = fileName.toUtf8();
    if (m_withoutEntries || unzLocateFile(handle(m_archive), name.constData(), kCaseInsensitive) != UNZ_OK) {
        LOG4CPLUS_WARN(logger(), "File '" << name.constData() << "' not found in the zip archive");
        return false;
    }
    // The file lands at the path stored in its entry below `destination`, not directly in it, and
    // with the entry's own spelling.
    return extractCurrentFile(destination) == EResult_Ok;
}

int ZipExtractor::extractCurrentFile(const QString& destination)
{
    // Without a list nothing is noted, so folders made before a failure stay.
    return extractEntry(destination, nullptr);
}

// Writes the current entry and returns EResult_Ok, another EResult value or a minizip error code.
// Callers compare the outcome with EResult_Ok while a clean end returns minizip's UNZ_OK, so the
// two must be the same number.
int ZipExtractor::extractEntry(const QString& destination, QStringList* created)
{
    // Comes first because staysInside can resolve the destination only once it exists.
    if (!makeFolder(destination, created)) {
        LOG4CPLUS_ERROR(
            logger(), "Unable to create the destination folder '" << destination.toUtf8().constData() << "'");
        return EResult_FolderNotCreated;
    }
    unzFile archive = handle(m_archive);
    Entry entry;
    int result = readCurrentEntry(archive, entry);
    if (result != UNZ_OK) {
        LOG4CPLUS_ERROR(logger(), "Error " << result << " returned from unzGetCurrentFileInfo");
        return result;
    }
    // Checked here as well as in extractAll, since extractFile and extractCurrentFile arrive
    // without that earlier pass.
    if (const char* reason = entry.refusal(m_limits)) {
        logRefusal(entry, reason);
        return EResult_UnsafeEntry;
    }
    const QString name = QString::fromUtf8(entry.name);
    const QString target = entryTargetPath(destination, name);
    // For a folder entry the folder itself is tested, for a file the folder that will hold it.
    const QString folder = isFolderEntry(entry.name) ? target : QFileInfo(target).path();
    // A link already inside the destination must not carry the entry out.
    if (target.isEmpty() || !staysInside(destination, nearestExisting(folder))) {
        logRefusal(entry, "would land outside the destination folder");
        return EResult_UnsafeEntry;
    }

    if (isFolderEntry(entry.name)) {
        makeFolder(target, created);
        return EResult_Ok;
    }
    // An archive may hold "a/b.txt" without an entry for "a/", so the parents are made here.
    if (!makeFolder(folder, created)) {
        LOG4CPLUS_ERROR(
            logger(), "Unable to create the destination folder '" << destination.toUtf8().constData() << "'");
        return EResult_FolderNotCreated;
    }
    // The test above covers the folder only; opening a link at the target itself would write to
    // wherever it points.
    if (QFileInfo(target).isSymLink()) {
        logRefusal(entry, "would be written through a link");
        return EResult_UnsafeEntry;
    }

    result = unzOpenCurrentFile(archive);
    if (result != UNZ_OK) {
        LOG4CPLUS_ERROR(logger(), "Error " << result << " returned from unzOpenCurrentFilePassword");
        return result;
    }
    // Asked before open, which creates the file. One that was there already is not noted, so
    // removeCreated does not delete it.
    const bool existed = QFileInfo::exists(target);
    QFile file(target);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        LOG4CPLUS_ERROR(logger(), "Unable to create '" << entry.name.constData() << "' for writing");
        // The entry was opened above and has to be closed on this way out too.
        unzCloseCurrentFile(archive);
        return EResult_FileNotOpened;
    }
    if (!existed && created != nullptr)
        *created << target;

    int copyResult = EResult_Ok;
    for (;;) {
        // Zero means the end of the data, a negative number is an error code, and a positive one
        // counts the bytes in m_buffer.
        const int read = unzReadCurrentFile(archive, m_buffer, kBufferSize);
        if (read == 0)
            break;
        if (read < 0) {
            LOG4CPLUS_ERROR(logger(), "Error " << read << " returned from unzReadCurrentFile");
            copyResult = read;
            break;
        }
        if (file.write(m_buffer, read) != read) {
            LOG4CPLUS_ERROR(logger(), "Error while writing the extracted file");
            copyResult = EResult_ShortWrite;
            break;
        }
    }

    // A mode of 0755 kept in the upper half has this bit, and the file then gets read and execute
    // for all and write for its owner. Other stored mode bits are not applied.
    if (entry.info.external_fa & kOwnerExecuteAttribute) {
        const QFile::Permissions executable = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
            | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
        if (!file.setPermissions(executable))
            LOG4CPLUS_ERROR(logger(), "Error " << entry.name.constData() << " permissions cannot be changed");
    }

    file.close();
    // minizip compares the checksum here once the data has been read to its end, so damaged
    // contents can show up only in this result.
    const int closeResult = unzCloseCurrentFile(archive);
    if (closeResult != UNZ_OK)
        LOG4CPLUS_ERROR(logger(), "Error " << closeResult << " returned from unzCloseCurrentFile");
    // An error while copying comes first, since it is the cause and closing may still succeed
    // after it.
    return copyResult != EResult_Ok ? copyResult : closeResult;
}

bool ZipExtractor::extractAll(const QString& destination)
{
    if (!isOkay()) {
        LOG4CPLUS_ERROR(logger(), "The zip archive is invalid");
        return false;
    }
    // True without creating the destination, as there is nothing to put there.
    if (m_withoutEntries)
        return true;
    unzFile archive = handle(m_archive);
    unz_global_info64 global;
    int result = unzGetGlobalInfo64(archive, &global);
    if (result != UNZ_OK) {
        LOG4CPLUS_ERROR(logger(), "Error " << result << " returned from unzGetGlobalInfo");
        return false;
    }
    if (global.number_entry == 0)
        return true;

    // Check every entry before the first is written: a package with one
    // unsafe entry is refused whole.
    unz64_file_pos start;
    unzGetFilePos64(archive, &start);
    ZPOS64_T total = 0;
    // The sums catch what single entries hide. With a ratio of 100 and a free size of 1 MB, ten
    // entries of 900 KB from 1 KB each pass alone, but 9000 KB from 10 KB is a ratio of 900 and is
    // refused.
    ZPOS64_T compressed = 0;
    for (ZPOS64_T i = 0; i < global.number_entry; ++i) {
        Entry entry;
        result = readCurrentEntry(archive, entry);
        if (result != UNZ_OK) {
            LOG4CPLUS_ERROR(logger(), "Error " << result << " returned from unzGetCurrentFileInfo");
            return false;
        }
        const char* reason = entry.refusal(m_limits);
        // Compares paths as text only. Links on the disk are looked at in extractEntry, just
        // before writing.
        if (reason == nullptr && entryTargetPath(destination, QString::fromUtf8(entry.name)).isEmpty())
            reason = "would land outside the destination folder";
        total += entry.info.uncompressed_size;
        compressed += entry.info.compressed_size;
        // The total is tested after each entry, so the pass ends as soon as the limit is crossed;
        // the ratio has to wait for the last entry, when both sums are complete.
        if (reason == nullptr && total > ZPOS64_T(m_limits.totalBytes))
            reason = "takes the archive beyond the size it may have";
        // Many entries each just within the ratio's free size expand as far
        // as one large entry: the whole archive's ratio is bounded as well.
        if (reason == nullptr && i + 1 == global.number_entry && total > ZPOS64_T(m_limits.ratioFreeBytes)
            && total / std::max<ZPOS64_T>(compressed, 1) >= ZPOS64_T(m_limits.ratio))
            reason = "makes the archive expand far more than any package does";
        if (reason != nullptr) {
            logRefusal(entry, reason);
            LOG4CPLUS_ERROR(logger(), "The zip archive is refused: nothing was extracted");
            return false;
        }
        if (i + 1 < global.number_entry && (result = unzGoToNextFile(archive)) != UNZ_OK) {
            LOG4CPLUS_ERROR(logger(), "Error " << result << " returned from unzGoToNextFile");
            return false;
        }
    }
    // The check has moved the current entry to the last one, so the second pass first returns to
    // where the check began.
    unzGoToFilePos64(archive, &start);

    // A failure part of the way removes what this extraction wrote, so that
    // a failed extraction leaves no half package behind.
    QStringList created;
    for (ZPOS64_T i = 0; i < global.number_entry; ++i) {
        // The list is shared by all entries, so it holds everything made so far when one of them
        // fails.
        result = extractEntry(destination, &created);
        if (result != EResult_Ok)
            LOG4CPLUS_ERROR(logger(), "Error " << result << " returned from extractCurrentFile");
        else if (i + 1 < global.number_entry && (result = unzGoToNextFile(archive)) != UNZ_OK)
            LOG4CPLUS_ERROR(logger(), "Error " << result << " returned from unzGoToNextFile");
        // `result` also holds a failure to move on to the next entry, so both kinds of failure
        // undo the extraction.
        if (result != EResult_Ok) {
            removeCreated(created);
            LOG4CPLUS_ERROR(logger(), "The zip archive could not be extracted: nothing of it was kept");
            return false;
        }
    }
    return true;
}

} // namespace IO
} // namespace pb_utilities
