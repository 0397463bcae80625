#pragma once

#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace logviewer {

// Diverts one of the process's output descriptors (1 or 2) into a pipe that a
// thread of its own reads: every byte still reaches the original target, and
// each complete line is handed to the sink as well.
class StreamCapture {
public:
    using LineSink = std::function<void(const std::string& line)>;

    // Null with a reason when the descriptor cannot be diverted.
    static std::unique_ptr<StreamCapture> start(int fd, LineSink sink, std::string* error);

    // Puts the original target back, hands over what was written before
    // (a last unfinished line included) and ends the reader thread.
    ~StreamCapture();
    StreamCapture(const StreamCapture&) = delete;
    StreamCapture& operator=(const StreamCapture&) = delete;

    bool isReaderThread() const { return std::this_thread::get_id() == m_reader.get_id(); }

private:
    StreamCapture(int fd, int savedFd, int readFd, int wakeRead, int wakeWrite, LineSink sink);
    void readLoop();
    void consume(const char* bytes, std::size_t length);

    const int m_fd;
    const int m_savedFd;
    const int m_readFd;
    const int m_wakeRead;
    const int m_wakeWrite;
    LineSink m_sink;
    std::string m_partial;
    std::thread m_reader;
};

} // namespace logviewer
