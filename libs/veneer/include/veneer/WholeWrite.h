#pragma once

#include <QByteArray>
#include <QFileDevice>

namespace pb_utilities {

// Writes all of `bytes` into the file and flushes it. A file device takes a
// short write (a full disk) as success, or reports it as "Unknown error";
// writing the rest again gives the system's own reason in the device's
// errorString(). Header only: Qt Core is all it needs.
inline bool writeWhole(QFileDevice& file, const QByteArray& bytes)
{
    qint64 done = 0;
    while (done < bytes.size()) {
        const qint64 written = file.write(bytes.constData() + done, bytes.size() - done);
        if (written <= 0)
            return false;
        done += written;
    }
    return file.flush();
}

// Whether the file's last failure was that no space was left (ENOSPC,
// EDQUOT): Qt files those as a resource error.
inline bool ranOutOfSpace(const QFileDevice& file)
{
    return file.error() == QFileDevice::ResourceError;
}

} // namespace pb_utilities
