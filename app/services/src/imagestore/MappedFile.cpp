#include "services/imagestore/MappedFile.h"

#include "ImageStoreLog.h"

#include <QFile>

#include <boost/throw_exception.hpp>
#include <log4cplus/loggingmacros.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pb_utilities {

namespace {

[[noreturn]] void fail(const QString& path, const char* what, int error)
{
    std::string text = std::string(what) + " \"" + path.toStdString() + "\"";
    if (error != 0)
        text += std::string(": ") + std::strerror(error);
    boost::throw_exception(MappedFileError(text));
}

// Takes the disk space up front, so that a full disk refuses the file here
// instead of killing the process with SIGBUS on a later write into the
// mapping. File systems without allocation get a sparse file.
int reserve(int fd, qint64 size)
{
    if (::fallocate(fd, 0, 0, static_cast<off_t>(size)) == 0)
        return 0;
    if (errno != EOPNOTSUPP && errno != ENOSYS)
        return errno;
    return ::ftruncate(fd, static_cast<off_t>(size)) == 0 ? 0 : errno;
}

} // namespace

MappedFile::MappedFile(const MappedFileParams& params)
    : m_params(params)
{
    const QByteArray path = QFile::encodeName(params.path);
    const bool create = params.newFileSize > 0;
    if (params.newFileSize < 0)
        fail(params.path, "Negative size for new file", 0);
    if (create)
        m_params.readOnly = false;

    // A new swap file must be ours alone: never follow a link, never reuse
    // a file that is already there, and let no one else read it.
    const int flags = (create ? O_RDWR | O_CREAT | O_EXCL : (m_params.readOnly ? O_RDONLY : O_RDWR))
        | O_NOFOLLOW | O_CLOEXEC;
    const int fd = ::open(path.constData(), flags, S_IRUSR | S_IWUSR);
    if (fd < 0)
        fail(params.path, create ? "Cannot create file" : "Cannot open file", errno);

    int error = 0;
    const char* what = nullptr;
    if (create) {
        error = reserve(fd, params.newFileSize);
        what = "Cannot size file";
        m_size = params.newFileSize;
    } else {
        struct stat info { };
        if (::fstat(fd, &info) != 0) {
            error = errno;
            what = "Cannot query file";
        }
        m_size = info.st_size;
    }
    if (error == 0 && m_size == 0) {
        error = EINVAL;
        what = "Cannot map empty file";
    }
    if (error == 0) {
        const int protection = m_params.readOnly ? PROT_READ : PROT_READ | PROT_WRITE;
        void* address = ::mmap(nullptr, static_cast<size_t>(m_size), protection, MAP_SHARED, fd, 0);
        if (address == MAP_FAILED) {
            error = errno;
            what = "Cannot map file";
        } else {
            m_data = static_cast<char*>(address);
        }
    }
    ::close(fd); // the mapping keeps the file open
    if (error != 0) {
        if (create)
            ::unlink(path.constData());
        fail(params.path, what, error);
    }
    m_fileName = params.path;
}

MappedFile::~MappedFile()
{
    close();
    if (m_fileName.isEmpty())
        return;
    if (::unlink(QFile::encodeName(m_fileName).constData()) != 0 && errno != ENOENT) {
        LOG4CPLUS_ERROR(detail::imageStoreLogger(), "Could not remove swap file.");
        LOG4CPLUS_ERROR(detail::imageStoreLogger(), "Filename: " << m_fileName.toStdString());
    }
}

void MappedFile::close()
{
    if (m_data == nullptr)
        return;
    ::munmap(m_data, static_cast<size_t>(m_size));
    m_data = nullptr;
}

} // namespace pb_utilities
