#pragma once

#include "logviewer/Client.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace logviewer {

class StreamCapture;

// The Linux client: lines are queued by the callers and appended to the
// buffer file by a writer thread, so a log call never waits for the disk.
class FileClient : public Client {
public:
    FileClient();
    ~FileClient() override;
    FileClient(const FileClient&) = delete;
    FileClient& operator=(const FileClient&) = delete;

    bool setBufferFile(const std::string& path, std::string* error) override;
    void setOptions(unsigned options) override;
    void log(const char* tag, int level, const char* text) override;
    void flush() override;

    // Tag and level of the lines that come from the captured streams.
    static constexpr const char* kStdoutTag = "stdout";
    static constexpr const char* kStderrTag = "stderr";
    static constexpr int kCapturedLevel = 2;

private:
    struct Entry {
        std::chrono::system_clock::time_point time;
        int level;
        std::string tag;
        std::string text;
    };

    void enqueue(Entry entry);
    void writeLoop();
    bool onOwnThread() const;
    void applyCapture(int fd, const char* tag, bool wanted, std::unique_ptr<StreamCapture>& capture);

    // Queue of lines waiting for the writer.
    mutable std::mutex m_queueLock;
    std::condition_variable m_queued;
    std::condition_variable m_written;
    std::deque<Entry> m_queue;
    std::uint64_t m_enqueuedCount = 0;
    std::uint64_t m_writtenCount = 0;
    bool m_stopping = false;
    bool m_echo = false;

    // The buffer file; held while the writer writes, so it never writes into a
    // descriptor that was just closed.
    std::mutex m_fileLock;
    int m_fd = -1;
    // The console's standard error as it was before any capture, for echoing.
    int m_consoleFd = -1;

    std::mutex m_optionsLock;
    std::unique_ptr<StreamCapture> m_stdoutCapture;
    std::unique_ptr<StreamCapture> m_stderrCapture;

    std::thread m_writer;
};

} // namespace logviewer
