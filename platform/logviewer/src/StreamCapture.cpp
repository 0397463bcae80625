/*
 * Diverts an output descriptor into a pipe and reads it on a thread, which copies the bytes on to
 * the original target and hands complete lines to a sink. A duplicate of the descriptor, taken
 * before the diversion, serves both for that copy and for restoring the stream at the end. A
 * second pipe wakes the reader when the capture stops. The destructor restores the stream first,
 * then wakes and joins the reader, and closes the descriptors last.
 */
#include "StreamCapture.h"

#include "Descriptors.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <system_error>
#include <unistd.h>

namespace logviewer {

std::unique_ptr<StreamCapture> StreamCapture::start(int fd, LineSink sink, std::string* error)
{
    auto fail = [error](const char* what) {
        if (error)
            *error = std::string(what) + ": " + std::error_code(errno, std::generic_category()).message();
        return nullptr;
    };

    // The minimum of 3 keeps the duplicate off the standard descriptors 0 to 2, even if one of
    // them is closed.
    const int savedFd = fcntl(fd, F_DUPFD_CLOEXEC, 3);
    if (savedFd < 0)
        return fail("cannot duplicate the output descriptor");
    int data[2];
    if (pipe2(data, O_CLOEXEC) != 0) {
        closeDescriptor(savedFd);
        return fail("cannot create the capture pipe");
    }
    int wake[2];
    if (pipe2(wake, O_CLOEXEC) != 0) {
        closeDescriptor(savedFd);
        closeDescriptor(data[0]);
        closeDescriptor(data[1]);
        return fail("cannot create the wake pipe");
    }

    // Whatever stdio still buffers belongs to the old target.
    std::fflush(nullptr);
    // The copy made by dup2 does not carry close-on-exec, so child processes inherit the diverted
    // stream although the pipe itself was opened with that flag.
    if (dup2(data[1], fd) < 0) {
        // Closing may change errno, which fail() still needs for its message.
        const int saved = errno;
        for (int d : {savedFd, data[0], data[1], wake[0], wake[1]})
            closeDescriptor(d);
        errno = saved;
        return fail("cannot divert the output descriptor");
    }
    closeDescriptor(data[1]);
    return std::unique_ptr<StreamCapture>(
        new StreamCapture(fd, savedFd, data[0], wake[0], wake[1], std::move(sink)));
}

StreamCapture::StreamCapture(int fd, int savedFd, int readFd, int wakeRead, int wakeWrite, LineSink sink)
    : m_fd(fd)
    , m_savedFd(savedFd)
    , m_readFd(readFd)
    , m_wakeRead(wakeRead)
    , m_wakeWrite(wakeWrite)
    , m_sink(std::move(sink))
{
    m_reader = std::thread(&StreamCapture::readLoop, this);
}

StreamCapture::~StreamCapture()
{
    // Text still in the stdio buffers goes into the pipe while the stream is diverted, so the
    // capture gets it too.
    std::fflush(nullptr);
    // Restoring the descriptor closes our only write end of the pipe; a child
    // process may still hold one, so the reader is also told to finish.
    while (dup2(m_savedFd, m_fd) < 0 && errno == EINTR) { }
    const char stop = 1;
    writeAll(m_wakeWrite, &stop, 1);
    // The reader uses the descriptors and the sink until it ends, so nothing may be closed before
    // this.
    m_reader.join();
    for (int d : {m_savedFd, m_readFd, m_wakeRead, m_wakeWrite})
        closeDescriptor(d);
}

void StreamCapture::readLoop()
{
    char buffer[4096];
    for (;;) {
        pollfd fds[2] = {{m_readFd, POLLIN, 0}, {m_wakeRead, POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        // Tested before the data, so a process that keeps writing cannot delay the stop.
        if (fds[1].revents != 0) {
            // Stopping: take what is already in the pipe, then end.
            fcntl(m_readFd, F_SETFL, fcntl(m_readFd, F_GETFL) | O_NONBLOCK);
            // Without blocking, read() fails on an empty pipe instead of waiting for a child that
            // still holds the write end, and that ends the loop.
            for (;;) {
                const ssize_t n = read(m_readFd, buffer, sizeof buffer);
                if (n > 0) {
                    consume(buffer, static_cast<std::size_t>(n));
                    continue;
                }
                if (n < 0 && errno == EINTR)
                    continue;
                break;
            }
            break;
        }
        // Any event counts, not just POLLIN: a hang-up without data makes read() return 0, which
        // ends the loop.
        if (fds[0].revents != 0) {
            const ssize_t n = read(m_readFd, buffer, sizeof buffer);
            if (n > 0)
                consume(buffer, static_cast<std::size_t>(n));
            else if (n == 0 || errno != EINTR)
                break;
        }
    }
    // Output that stopped without a line end still reaches the sink as a last line.
    if (!m_partial.empty()) {
        m_sink(m_partial);
        m_partial.clear();
    }
}

void StreamCapture::consume(const char* bytes, std::size_t length)
{
    // Passed on unchanged and at once, so the console does not wait for a line to be complete.
    writeAll(m_savedFd, bytes, length);
    std::size_t begin = 0;
    for (std::size_t i = 0; i < length; ++i) {
        if (bytes[i] != '\n')
            continue;
        // If "ab\ncd" and then "ef\n" arrive, the sink gets "ab" first; "cd" waits in m_partial
        // and goes out as "cdef".
        m_partial.append(bytes + begin, i - begin);
        m_sink(m_partial);
        m_partial.clear();
        begin = i + 1;
    }
    m_partial.append(bytes + begin, length - begin);
}

} // namespace logviewer
