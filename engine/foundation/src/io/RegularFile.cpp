#include "foundation/io/RegularFile.h"

#include <opencv2/imgcodecs.hpp>

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace oal {

int openRegularFile(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat st { };
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        errno = ENXIO;
        return -1;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        const int saved = errno;
        ::close(fd);
        errno = saved;
        return -1;
    }
    return fd;
}

std::optional<std::string> readRegularFile(const std::string& path, std::size_t maxBytes)
{
    std::vector<char> bytes;
    if (!readRegularFile(path, bytes, maxBytes))
        return std::nullopt;
    return std::string(bytes.begin(), bytes.end());
}

bool readRegularFile(const std::string& path, std::vector<char>& bytes, std::size_t maxBytes)
{
    const int fd = openRegularFile(path);
    if (fd < 0) {
        bytes.clear();
        return false;
    }
    // Read straight into the buffer, sized from the file's length; the loop
    // still reads to the end, whatever the length was.
    struct stat st { };
    std::size_t expected = 0;
    if (::fstat(fd, &st) == 0 && st.st_size > 0)
        expected = std::size_t(st.st_size);
    // Not cleared first: resizing within what the last file left costs no
    // filling of the bytes that are read over anyway.
    bytes.resize(std::min(std::max<std::size_t>(expected + 1, 4096), maxBytes + 1));
    std::size_t filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            if (filled > maxBytes)
                break;
            bytes.resize(std::min(bytes.size() * 2, maxBytes + 1));
        }
        const ssize_t got = ::read(fd, bytes.data() + filled, bytes.size() - filled);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            filled = maxBytes + 1;
            break;
        }
        if (got == 0)
            break;
        filled += std::size_t(got);
    }
    ::close(fd);
    if (filled > maxBytes) {
        bytes.clear();
        return false;
    }
    bytes.resize(filled);
    return true;
}

cv::Mat readRegularImage(const std::string& path, int flags)
{
    const std::optional<std::string> bytes = readRegularFile(path);
    if (!bytes || bytes->empty())
        return cv::Mat();
    const cv::Mat raw(1, static_cast<int>(bytes->size()), CV_8UC1, const_cast<char*>(bytes->data()));
    try {
        return cv::imdecode(raw, flags);
    } catch (const cv::Exception&) {
        return cv::Mat();
    }
}

bool openRegularFile(QFile& file, const QString& path, QString* error)
{
    const int fd = openRegularFile(QFile::encodeName(path).toStdString());
    if (fd < 0) {
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace oal
