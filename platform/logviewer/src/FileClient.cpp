/*
 * Turns log calls into lines of a file through a queue and one writer thread. Callers and the
 * capture threads add entries under the queue lock; the writer takes the whole queue at once,
 * formats it without a lock, writes it under the file lock and then raises the written count that
 * flush() waits for. Captures are started and stopped under a third lock, and stopping one waits
 * for its thread, which may still be queuing lines. The destructor therefore ends the captures
 * first and the writer last.
 */
#include "FileClient.h"

#include "Descriptors.h"
#include "StreamCapture.h"
#include "logviewer/LogLineFormat.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace logviewer {

Client::~Client() = default;

std::unique_ptr<Client> createClient()
{
    return std::make_unique<FileClient>();
}

namespace {

std::string systemError(const std::string& what, int error)
{
    return what + ": " + std::error_code(error, std::generic_category()).message();
}

// Creates the missing folders of the path for their user only.
bool createFolders(const std::filesystem::path& folder, std::string* error)
{
    std::filesystem::path partial;
    // For "/a/b" this tries "/", "/a" and "/a/b" in turn. Folders that exist report EEXIST and
    // keep their mode.
    for (const std::filesystem::path& part : folder) {
        partial /= part;
        if (mkdir(partial.c_str(), 0700) == 0 || errno == EEXIST)
            continue;
        if (error)
            *error = systemError("cannot create " + partial.string(), errno);
        return false;
    }
    return true;
}

} // namespace

FileClient::FileClient()
    : m_consoleFd(fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3))
{
    // Started in the body, once all members exist, because the loop uses the locks and the queue
    // at once.
    m_writer = std::thread(&FileClient::writeLoop, this);
}

FileClient::~FileClient()
{
    {
        // The captures hand their last lines to the queue while they stop.
        std::lock_guard<std::mutex> lock(m_optionsLock);
        m_stdoutCapture.reset();
        m_stderrCapture.reset();
    }
    {
        std::lock_guard<std::mutex> lock(m_queueLock);
        // Set under the lock so that the writer cannot miss it between testing its condition and
        // going to sleep.
        m_stopping = true;
    }
    m_queued.notify_all();
    // The writer returns only when the queue is empty, so lines still waiting are handled before
    // the descriptors close.
    m_writer.join();
    closeDescriptor(m_fd);
    closeDescriptor(m_consoleFd);
}

bool FileClient::setBufferFile(const std::string& path, std::string* error)
{
    const std::filesystem::path file(path);
    if (file.has_parent_path() && !createFolders(file.parent_path(), error))
        return false;
    // Never follow a link planted in place of the file: the log may hold what
    // only its user should read.
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        if (error)
            *error = systemError("cannot open " + path, errno);
        return false;
    }
    // The mode given to open() counts only for a new file; this also narrows one that already
    // existed.
    fchmod(fd, 0600);

    int old;
    {
        std::lock_guard<std::mutex> lock(m_fileLock);
        old = m_fd;
        m_fd = fd;
    }
    // The writer holds the file lock while it writes, so after the swap it can no longer be using
    // the old descriptor.
    closeDescriptor(old);
    return true;
}

void FileClient::setOptions(unsigned options)
{
    {
        // Released before the captures change: stopping one joins a thread that may need this same
        // lock in enqueue(), and a failed start logs a line through it.
        std::lock_guard<std::mutex> lock(m_queueLock);
        m_echo = (options & EClientOption_EchoToConsole) != 0;
    }
    std::lock_guard<std::mutex> lock(m_optionsLock);
    applyCapture(STDOUT_FILENO, kStdoutTag, options & EClientOption_CaptureStdout, m_stdoutCapture);
    applyCapture(STDERR_FILENO, kStderrTag, options & EClientOption_CaptureStderr, m_stderrCapture);
}

void FileClient::applyCapture(int fd, const char* tag, bool wanted, std::unique_ptr<StreamCapture>& capture)
{
    if (!wanted) {
        capture.reset();
        return;
    }
    // A running capture stays as it is, so setting the same options again does not divert the
    // stream twice.
    if (capture)
        return;
    std::string error;
    capture = StreamCapture::start(
        fd,
        [this, tag](const std::string& line) {
            // Runs on the capture's thread, so the time is when the line was read, not when it was
            // printed.
            enqueue({std::chrono::system_clock::now(), kCapturedLevel, tag, line});
        },
        &error);
    if (!capture)
        log("logviewer", 1, ("Standard stream not captured: " + error).c_str());
}

void FileClient::log(const char* tag, int level, const char* text)
{
    enqueue({std::chrono::system_clock::now(), level, tag ? tag : "", text ? text : ""});
}

void FileClient::enqueue(Entry entry)
{
    {
        std::lock_guard<std::mutex> lock(m_queueLock);
        m_queue.push_back(std::move(entry));
        ++m_enqueuedCount;
    }
    m_queued.notify_one();
}

void FileClient::flush()
{
    if (onOwnThread())
        return;
    std::unique_lock<std::mutex> lock(m_queueLock);
    // With 5 lines queued and 3 written, the wait ends once the count reaches 5; lines queued
    // later do not prolong it.
    const std::uint64_t target = m_enqueuedCount;
    m_written.wait(lock, [&] { return m_writtenCount >= target; });
}

bool FileClient::onOwnThread() const
{
    // The capture threads only queue lines; the writer is the one that could
    // wait for itself.
    return std::this_thread::get_id() == m_writer.get_id();
}

void FileClient::writeLoop()
{
    std::deque<Entry> batch;
    std::string text;
    for (;;) {
        bool echo;
        {
            std::unique_lock<std::mutex> lock(m_queueLock);
            m_queued.wait(lock, [&] { return m_stopping || !m_queue.empty(); });
            // An empty queue here means that the wait ended because of stopping.
            if (m_queue.empty())
                return;
            batch.swap(m_queue);
            echo = m_echo;
        }

        text.clear();
        for (const Entry& entry : batch)
            text += formatLogLine(entry.time, entry.level, entry.tag, entry.text);
        {
            std::lock_guard<std::mutex> lock(m_fileLock);
            if (m_fd >= 0)
                writeAll(m_fd, text.data(), text.size());
        }
        if (echo && m_consoleFd >= 0)
            writeAll(m_consoleFd, text.data(), text.size());

        {
            std::lock_guard<std::mutex> lock(m_queueLock);
            // Lines count as written even when no file is open, otherwise flush() would wait
            // forever for dropped ones.
            m_writtenCount += batch.size();
        }
        m_written.notify_all();
        batch.clear();
    }
}

} // namespace logviewer
