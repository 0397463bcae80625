#include "ScratchFolder.h"
#include "VeneerFuzzEntries.h"

#include "veneer/ZipExtractor.h"

#include <QString>

#include <filesystem>

namespace qpfuzz {

namespace {

namespace fs = std::filesystem;

// Nothing but plain files and folders below `folder`, and nothing at all
// when `empty` is asked for.
bool onlyPlainFiles(const fs::path& folder, bool empty)
{
    std::error_code error;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (empty)
            return false;
        const fs::file_status status = it->symlink_status();
        if (!fs::is_regular_file(status) && !fs::is_directory(status))
            return false;
    }
    return !error;
}

} // namespace

bool zipArchive(const std::uint8_t* data, std::size_t size)
{
    const QString archive = QString::fromStdString(writeScratchFile("package.zip", data, size));
    const fs::path destination = fs::path(scratchFolder()) / "extracted";
    std::error_code ignored;
    fs::remove_all(destination, ignored);
    fs::create_directory(destination);

    pb_utilities::IO::ZipExtractor zip(archive);
    // The listing starts from the first entry every time.
    const QStringList names = zip.files();
    if (zip.files() != names)
        return false;
    for (const QString& name : names)
        zip.uncompressedFileSize(name);
    if (!names.isEmpty())
        zip.extractFile(names.front(), QString::fromStdString((destination / "one").string()));
    fs::remove_all(destination, ignored);
    fs::create_directory(destination);

    pb_utilities::IO::ZipExtractor whole(archive);
    const bool extracted = whole.extractAll(QString::fromStdString(destination.string()));
    // No link is ever made, and a failed extraction leaves nothing behind;
    // nothing lands beside the destination either.
    if (!onlyPlainFiles(destination, !extracted))
        return false;
    for (const auto& item : fs::directory_iterator(scratchFolder()))
        if (item.path() != destination && item.path().filename() != "package.zip")
            return false;
    return true;
}

} // namespace qpfuzz
