#pragma once

#include <opencv2/core/mat.hpp>

#include <QString>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QFile;

namespace oal {

// Files named from outside (recordings, caches, images the user opens) are
// read only when they are plain files: a FIFO, device or socket in their
// place could keep a read waiting for ever. The open itself never waits
// (O_NONBLOCK), and the descriptor blocks again once it is known to be a
// plain file.

// A descriptor for reading (close-on-exec), or -1 with errno set: ENXIO
// ("No such device or address") for anything but a plain file.
int openRegularFile(const std::string& path);

// The whole plain file, or nothing when it is not one, cannot be read or is
// larger than maxBytes.
std::optional<std::string> readRegularFile(
    const std::string& path, std::size_t maxBytes = std::size_t(1) << 30);

// The same into `bytes` (resized to the file's length, its capacity kept
// for the next file), so that reading one file after another allocates only
// when a file is larger than any before. False, with `bytes` empty, where
// the other returns nothing.
bool readRegularFile(
    const std::string& path, std::vector<char>& bytes, std::size_t maxBytes = std::size_t(1) << 30);

// A plain file mapped read-only, for reading a large file without copying
// it first: frames of a recording are read at several hundred a second, and
// the copy out of the page cache costs more than everything else a frame's
// read does. Whoever cuts the file short while it is mapped makes a read of
// the lost part end the process (SIGBUS); files that the program itself
// wrote earlier and reads back are what this is for.
class MappedRegularFile {
public:
    MappedRegularFile() = default;
    ~MappedRegularFile();
    MappedRegularFile(const MappedRegularFile&) = delete;
    MappedRegularFile& operator=(const MappedRegularFile&) = delete;

    // Maps the file at `path` in place of what was mapped before; false,
    // with nothing mapped, when it is not a plain file, cannot be mapped, is
    // empty or larger than maxBytes.
    bool map(const std::string& path, std::size_t maxBytes = std::size_t(1) << 30);
    void unmap();

    // The file's bytes, empty when nothing is mapped.
    std::string_view bytes() const { return {static_cast<const char*>(m_data), m_size}; }

private:
    void* m_data = nullptr;
    std::size_t m_size = 0;
};

// cv::imread of a plain file (decoded from its bytes): an empty image
// otherwise.
cv::Mat readRegularImage(const std::string& path, int flags);

// Opens `file` on `path` for reading as openRegularFile does; false with
// the reason in `error` (when given) otherwise.
bool openRegularFile(QFile& file, const QString& path, QString* error = nullptr);

} // namespace oal
