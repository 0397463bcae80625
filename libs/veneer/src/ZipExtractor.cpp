#include "veneer/ZipExtractor.h"

#include "ZipEntryName.h"
#include "veneer/Logger.h"

#include <unzip.h>

#include <log4cplus/loggingmacros.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace pb_utilities {
namespace IO {

namespace {

constexpr int kBufferSize = 8192;
// The owner's execute bit of a Unix mode kept in the upper 16 bits.
constexpr uLong kOwnerExecuteAttribute = 0x400000;
// minizip compares names without regard to ASCII case with this value.
constexpr int kCaseInsensitive = 2;

log4cplus::Logger& logger()
{
    static log4cplus::Logger instance = Logging::Secret::getLogger("Ui.Utilities");
    return instance;
}

unzFile handle(void* archive)
{
    return static_cast<unzFile>(archive);
}

struct Entry {
    unz_file_info64 info;
    QByteArray name; // at most kMaxEntryNameBytes bytes
    bool oversize = false;

    // Why the entry must not be written, or null.
    const char* refusal() const
    {
        return oversize ? "has a name longer than 255 bytes" : unsafeEntryNameReason(name);
    }
};

int readCurrentEntry(unzFile archive, Entry& entry)
{
    char name[kMaxEntryNameBytes + 1] = {};
    const int result
        = unzGetCurrentFileInfo64(archive, &entry.info, name, sizeof(name), nullptr, 0, nullptr, 0);
    if (result != UNZ_OK)
        return result;
    entry.oversize = entry.info.size_filename > static_cast<uLong>(kMaxEntryNameBytes);
    entry.name
        = QByteArray(name, static_cast<int>(qMin<uLong>(entry.info.size_filename, kMaxEntryNameBytes)));
    return UNZ_OK;
}

bool isFolderEntry(const QByteArray& name)
{
    return name.endsWith('/') || name.endsWith('\\');
}

// The nearest folder of `path` (or `path` itself) that already exists.
QString nearestExisting(QString path)
{
    while (!QFileInfo::exists(path) && path != QFileInfo(path).path())
        path = QFileInfo(path).path();
    return path;
}

// An archive of one end-of-central-directory record that counts no entries
// (minizip looks for that record only after the first byte of the file).
bool isArchiveWithoutEntries(const QString& path)
{
    constexpr qint64 kEndRecordSize = 22;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() < kEndRecordSize
        || file.size() > kEndRecordSize + 0xFFFF)
        return false;
    const QByteArray record = file.read(kEndRecordSize);
    const quint16 comment = quint8(record[20]) | quint8(record[21]) << 8;
    return record.startsWith(QByteArray("PK\x05\x06", 4)) && record.mid(4, 16) == QByteArray(16, '\0')
        && file.size() == kEndRecordSize + comment;
}

void logRefusal(const Entry& entry, const char* reason)
{
    LOG4CPLUS_ERROR(logger(),
        "Refusing the entry '" << entry.name.constData() << (entry.oversize ? "..." : "")
                               << "' of the zip archive: it " << reason);
}

} // namespace

ZipExtractor::ZipExtractor(const QString& zipFile)
    : m_buffer(new char[kBufferSize])
    , m_archive(unzOpen64(zipFile.toUtf8().constData()))
    , m_withoutEntries(m_archive == nullptr && isArchiveWithoutEntries(zipFile))
{
}

ZipExtractor::~ZipExtractor()
{
    if (m_archive != nullptr)
        unzClose(handle(m_archive));
    delete[] m_buffer;
}

bool ZipExtractor::isOkay() const
{
    return m_archive != nullptr || m_withoutEntries;
}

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

qint64 ZipExtractor::uncompressedFileSize(const QString& fileName)
{
    if (!isOkay()) {
        LOG4CPLUS_ERROR(logger(), "The zip archive is invalid");
        return -1;
    }
    unzFile archive = handle(m_archive);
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
    return extractCurrentFile(destination) == EResult_Ok;
}

int ZipExtractor::extractCurrentFile(const QString& destination)
{
    if (!QDir(destination).exists() && !QDir().mkpath(destination)) {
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
    if (const char* reason = entry.refusal()) {
        logRefusal(entry, reason);
        return EResult_UnsafeEntry;
    }
    const QString name = QString::fromUtf8(entry.name);
    const QString target = entryTargetPath(destination, name);
    const QString folder = isFolderEntry(entry.name) ? target : QFileInfo(target).path();
    // A link already inside the destination must not carry the entry out.
    if (target.isEmpty() || !staysInside(destination, nearestExisting(folder))) {
        logRefusal(entry, "would land outside the destination folder");
        return EResult_UnsafeEntry;
    }

    if (isFolderEntry(entry.name)) {
        QDir().mkpath(target);
        return EResult_Ok;
    }
    if (!QDir(folder).exists() && !QDir().mkpath(folder)) {
        LOG4CPLUS_ERROR(
            logger(), "Unable to create the destination folder '" << destination.toUtf8().constData() << "'");
        return EResult_FolderNotCreated;
    }
    if (QFileInfo(target).isSymLink()) {
        logRefusal(entry, "would be written through a link");
        return EResult_UnsafeEntry;
    }

    result = unzOpenCurrentFile(archive);
    if (result != UNZ_OK) {
        LOG4CPLUS_ERROR(logger(), "Error " << result << " returned from unzOpenCurrentFilePassword");
        return result;
    }
    QFile file(target);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        LOG4CPLUS_ERROR(logger(), "Unable to create '" << entry.name.constData() << "' for writing");
        return EResult_FileNotOpened;
    }

    int copyResult = EResult_Ok;
    for (;;) {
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

    if (entry.info.external_fa & kOwnerExecuteAttribute) {
        const QFile::Permissions executable = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
            | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
        if (!file.setPermissions(executable))
            LOG4CPLUS_ERROR(logger(), "Error " << entry.name.constData() << " permissions cannot be changed");
    }

    file.close();
    const int closeResult = unzCloseCurrentFile(archive);
    if (closeResult != UNZ_OK)
        LOG4CPLUS_ERROR(logger(), "Error " << closeResult << " returned from unzCloseCurrentFile");
    return copyResult != EResult_Ok ? copyResult : closeResult;
}

bool ZipExtractor::extractAll(const QString& destination)
{
    if (!isOkay()) {
        LOG4CPLUS_ERROR(logger(), "The zip archive is invalid");
        return false;
    }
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
    for (ZPOS64_T i = 0; i < global.number_entry; ++i) {
        Entry entry;
        result = readCurrentEntry(archive, entry);
        if (result != UNZ_OK) {
            LOG4CPLUS_ERROR(logger(), "Error " << result << " returned from unzGetCurrentFileInfo");
            return false;
        }
        const char* reason = entry.refusal();
        if (reason == nullptr && entryTargetPath(destination, QString::fromUtf8(entry.name)).isEmpty())
            reason = "would land outside the destination folder";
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
    unzGoToFilePos64(archive, &start);

    for (ZPOS64_T i = 0; i < global.number_entry; ++i) {
        result = extractCurrentFile(destination);
        if (result != EResult_Ok) {
            LOG4CPLUS_ERROR(logger(), "Error " << result << " returned from extractCurrentFile");
            return false;
        }
        if (i + 1 < global.number_entry && (result = unzGoToNextFile(archive)) != UNZ_OK) {
            LOG4CPLUS_ERROR(logger(), "Error " << result << " returned from unzGoToNextFile");
            return false;
        }
    }
    return true;
}

} // namespace IO
} // namespace pb_utilities
