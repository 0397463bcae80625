#pragma once

#include <memory>
#include <string>

namespace logviewer {

// Extension of the client's buffer file; the engine's log file names and the
// pattern that finds old log files both end in it.
inline constexpr const char* kBufferFileExtension = ".logbuf";

// Options of a client; they combine as bits. A client starts with none set.
enum EClientOption : unsigned {
    EClientOption_None = 0,
    // What the process writes to its standard output or standard error lands
    // in the buffer file as well (it still reaches the console).
    EClientOption_CaptureStdout = 1u << 0,
    EClientOption_CaptureStderr = 1u << 1,
    // Every logged line is also written to the console's standard error.
    EClientOption_EchoToConsole = 1u << 2,
};

// One receiver of log lines. Lines are queued by log() and written by the
// client in the order of the calls; a client is safe to use from any thread.
class Client {
public:
    virtual ~Client();

    // Everything the client receives from now on goes into this file, which is
    // created readable and writable by its user only (missing folders are
    // created the same way). False with a reason when it cannot be opened;
    // lines are then dropped.
    virtual bool setBufferFile(const std::string& path, std::string* error) = 0;

    // Replaces all options by this set of EClientOption bits.
    virtual void setOptions(unsigned options) = 0;

    // Queues one finished line; the text is taken literally, never as a format.
    virtual void log(const char* tag, int level, const char* text) = 0;

    // Returns once everything queued before the call has been written. Returns
    // at once when called on one of the client's own threads.
    virtual void flush() = 0;
};

// The client of this platform: writes its buffer file on a thread of its own.
std::unique_ptr<Client> createClient();

} // namespace logviewer
