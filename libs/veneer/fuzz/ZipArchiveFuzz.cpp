#include "ScratchFolder.h"
#include "VeneerFuzzEntries.h"

#include "veneer/ZipExtractor.h"

#include <QString>

#include <algorithm>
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
    using pb_utilities::IO::ZipExtractor;
    // Read from memory: only an archive that opens touches the disk, in
    // the one extraction folder below.
    const QByteArray archive(reinterpret_cast<const char*>(data), static_cast<int>(size));
    ZipExtractor zip(archive, ZipExtractor::Limits());
    // The listing starts from the first entry every time.
    const QStringList names = zip.files();
    if (zip.files() != names)
        return false;
    if (!zip.isOkay())
        return names.isEmpty() && !zip.extractAll(QString::fromStdString(scratchFolder() + "/never"));
    // A few sizes, the last name's too: each lookup walks the entries from
    // the first, and all of them would make a large listing quadratic.
    for (int i = 0; i < names.size(); i = i < 3 ? i + 1 : std::max(i + 1, int(names.size()) - 1))
        zip.uncompressedFileSize(names[i]);

    const fs::path destination = fs::path(scratchFolder()) / "extracted";
    std::error_code ignored;
    fs::remove_all(destination, ignored);
    fs::create_directory(destination);
    if (!names.isEmpty())
        zip.extractFile(names.front(), QString::fromStdString((destination / "one").string()));
    fs::remove_all(destination, ignored);
    fs::create_directory(destination);

    ZipExtractor whole(archive, ZipExtractor::Limits());
    const bool extracted = whole.extractAll(QString::fromStdString(destination.string()));
    // No link is ever made, and a failed extraction leaves nothing behind;
    // nothing lands beside the destination either.
    if (!onlyPlainFiles(destination, !extracted))
        return false;
    for (const auto& item : fs::directory_iterator(scratchFolder()))
        if (item.path() != destination)
            return false;
    return true;
}

} // namespace qpfuzz
