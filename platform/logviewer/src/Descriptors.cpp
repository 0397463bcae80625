/*
 * Loops over write() until every byte is taken, moving past what each call accepted, and closes
 * descriptors while tolerating the negative value of an unset one.
 */
#include "Descriptors.h"

#include <cerrno>
#include <unistd.h>

namespace logviewer {

bool writeAll(int fd, const char* bytes, std::size_t length)
{
    while (length > 0) {
        const ssize_t n = write(fd, bytes, length);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes += n;
        length -= static_cast<std::size_t>(n);
    }
    return true;
}

void closeDescriptor(int fd)
{
    if (fd >= 0)
        close(fd);
}

} // namespace logviewer
