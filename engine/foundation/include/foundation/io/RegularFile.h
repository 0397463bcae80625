#pragma once

#include <opencv2/core/mat.hpp>

#include <QString>

#include <cstddef>
#include <optional>
#include <string>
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

// cv::imread of a plain file (decoded from its bytes): an empty image
// otherwise.
cv::Mat readRegularImage(const std::string& path, int flags);

// Opens `file` on `path` for reading as openRegularFile does; false with
// the reason in `error` (when given) otherwise.
bool openRegularFile(QFile& file, const QString& path, QString* error = nullptr);

} // namespace oal
