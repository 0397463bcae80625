#pragma once

#include "veneer/VeneerExport.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

namespace pb_utilities {
namespace IO {

namespace detail {
struct MemorySource;
} // namespace detail

// Reads a zip archive (extension and skin packages): lists its entries,
// reports an entry's size, extracts one entry or all of them below a folder,
// and logs every failure on the logger "Ui.Utilities".
//
// Packages come from outside and may be installed with administrator
// rights, so an entry whose name is absolute, holds a ".." part, is longer
// than 255 bytes, would land outside the destination or is a symbolic link
// is never written;
// extractAll() checks every entry first and writes nothing for an archive
// that holds such an entry.
//
// One extractor serves one archive and one thread; it keeps minizip's current
// entry, which files(), uncompressedFileSize(), extractFile() and
// extractAll() move.
class VENEER_EXPORT ZipExtractor {
public:
    // Return codes of extractCurrentFile() besides minizip's own (negative).
    enum EResult {
        EResult_Ok = 0,
        EResult_FolderNotCreated = 1,
        EResult_FileNotOpened = 2,
        EResult_UnsafeEntry = 3,
        EResult_ShortWrite = -1,
    };

    // How far an archive may expand: an entry or archive beyond them is
    // refused like an unsafe entry (a small archive must not fill the disk).
    struct Limits {
        // All entries' uncompressed bytes together.
        qint64 totalBytes = qint64(1) << 30;
        // Uncompressed over compressed bytes of one entry larger than
        // ratioFreeBytes, and of all entries together when they expand
        // beyond ratioFreeBytes (extractAll()).
        qint64 ratio = 100;
        qint64 ratioFreeBytes = qint64(1) << 20;
    };

    // Opens the archive; a missing or unreadable file leaves isOkay() false.
    explicit ZipExtractor(const QString& zipFile);
    ZipExtractor(const QString& zipFile, const Limits& limits);
    // Reads the archive from the bytes (kept as a copy) instead of a file.
    ZipExtractor(const QByteArray& archive, const Limits& limits);
    ~ZipExtractor();
    ZipExtractor(const ZipExtractor&) = delete;
    ZipExtractor& operator=(const ZipExtractor&) = delete;

    bool isOkay() const;

    // The entry names in archive order, folders included (they end with "/").
    QStringList files();

    // The uncompressed size of an entry, or -1. Names compare without regard
    // to the case of ASCII letters.
    qint64 uncompressedFileSize(const QString& fileName);

    bool extractFile(const QString& fileName, const QString& destination);

    // Extracts the current entry below `destination`; 0 on success, else an
    // EResult or minizip's (negative) error code.
    int extractCurrentFile(const QString& destination);

    // Extracts every entry from the current one on. When one fails, the
    // files and folders this call made are removed again and the result is
    // false.
    bool extractAll(const QString& destination);

private:
    // extractCurrentFile, noting each file and folder it makes in `created`
    // (when given) in the order they are made.
    int extractEntry(const QString& destination, QStringList* created);

    Limits m_limits;
    char* m_buffer;
    // The bytes of an archive read from memory, before the handle that reads them.
    std::unique_ptr<detail::MemorySource> m_memory;
    void* m_archive;
    // minizip cannot open an archive that holds nothing but its end record;
    // such an archive is recognised here and read as one without entries.
    bool m_withoutEntries;
};

} // namespace IO
} // namespace pb_utilities
