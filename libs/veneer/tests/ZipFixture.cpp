/*
 * Builds small zip archives entry by entry through minizip and can spoil the data of one entry
 * afterwards. Spoiling works on the raw file, so the entry must have been written as stored.
 */
#include "ZipFixture.h"

#include <zip.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <sys/stat.h>

void writeZipFixture(const std::string& path, const std::vector<ZipFixtureEntry>& entries)
{
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    if (zip == nullptr)
        throw std::runtime_error("cannot create " + path);
    for (const ZipFixtureEntry& e : entries) {
        zip_fileinfo info = {};
        const bool folder = !e.name.empty() && e.name.back() == '/';
        // Unix mode bits belong in the upper 16 bits of the attributes. A caller may pass a file
        // type within the mode: S_IFREG | S_IFLNK is 0100000 | 0120000 = 0120000, still a link.
        info.external_fa = static_cast<uLong>((folder ? S_IFDIR : S_IFREG) | e.mode) << 16;
        const int method = e.stored ? 0 : Z_DEFLATED;
        if (zipOpenNewFileInZip64(
                zip, e.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, method, Z_DEFAULT_COMPRESSION, 0)
                != ZIP_OK
            || zipWriteInFileInZip(zip, e.data.data(), static_cast<unsigned>(e.data.size())) != ZIP_OK
            || zipCloseFileInZip(zip) != ZIP_OK) {
            // The archive is closed before throwing so that its handle is not leaked.
            zipClose(zip, nullptr);
            throw std::runtime_error("cannot add " + e.name);
        }
    }
    if (zipClose(zip, nullptr) != ZIP_OK)
        throw std::runtime_error("cannot close " + path);
}

void damageStoredData(const std::string& path, const std::string& data)
{
    std::string bytes;
    {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const auto at = bytes.find(data);
    if (at == std::string::npos)
        throw std::runtime_error("data not found in " + path);
    // Changes a single bit in the middle, so 'd' becomes 'D'. The length stays the same and the
    // archive's offsets remain valid.
    bytes[at + data.size() / 2] ^= 0x20;
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}
