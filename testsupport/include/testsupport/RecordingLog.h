#pragma once

// Header-only, for the tests of modules that link engine_foundation.

#include "foundation/logging/BaseLogger.h"
#include "logviewer/Client.h"

#include <boost/signals2/connection.hpp>

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace testsupport {

class RecordingLog;

namespace detail {

// The recorders alive now; the logger's client tells them every message once
// the logger has been initialised (it no longer caches then).
struct LogRecorders {
    std::mutex lock;
    std::vector<RecordingLog*> recorders;
};
inline LogRecorders& logRecorders()
{
    static LogRecorders instance;
    return instance;
}
inline void tellRecorders(int level, const char* tag, const char* text);

// The platform's client with every message also told to the recorders, so
// that a test run as one process still hears levels and tags after an
// earlier test initialised the process's logger.
class TeeClient : public logviewer::Client {
public:
    TeeClient()
        : m_client(logviewer::createClient())
    {
    }
    bool setBufferFile(const std::string& path, std::string* error) override
    {
        return m_client->setBufferFile(path, error);
    }
    void setOptions(unsigned options) override { m_client->setOptions(options); }
    void log(const char* tag, int level, const char* text) override
    {
        m_client->log(tag, level, text);
        tellRecorders(level, tag, text);
    }
    void flush() override { m_client->flush(); }

private:
    std::unique_ptr<logviewer::Client> m_client;
};

// Installed before any test runs: init() attaches the client it finds then.
inline const bool kTeeClientInstalled = [] {
    LoggerSingleton::instance().setClientFactory([] { return std::make_unique<TeeClient>(); });
    return true;
}();

} // namespace detail

// Records what the engine logger logs while the object lives: every text on
// the log-line signal, and (while the logger is not initialised, as in unit
// tests) the level and tag of each message through the logger's cache.
//
//     testsupport::RecordingLog log;
//     codeUnderTest();
//     EXPECT_TRUE(log.has(BaseLogger::ELevel_Error, "./core/image/image_cast", "unsupported"));
//     EXPECT_EQ(log.warnings(), std::vector<std::string>{"k(type): wrong type"});
class RecordingLog {
public:
    struct Message {
        int level;
        std::string tag;
        std::string text;
    };

    explicit RecordingLog(BaseLogger& logger = LoggerSingleton::instance())
        : m_logger(logger)
    {
        dropCached(); // what earlier code left
        m_connection = m_logger.logLine.connect([received = m_received](std::string text) {
            std::lock_guard<std::mutex> lock(received->lock);
            received->lines.push_back(std::move(text));
        });
        if (&m_logger == &LoggerSingleton::instance()) {
            std::lock_guard<std::mutex> lock(detail::logRecorders().lock);
            detail::logRecorders().recorders.push_back(this);
        }
    }
    ~RecordingLog()
    {
        m_connection.disconnect();
        std::lock_guard<std::mutex> lock(detail::logRecorders().lock);
        auto& recorders = detail::logRecorders().recorders;
        recorders.erase(std::remove(recorders.begin(), recorders.end(), this), recorders.end());
    }
    RecordingLog(const RecordingLog&) = delete;
    RecordingLog& operator=(const RecordingLog&) = delete;

    // Forgets everything recorded so far.
    void clear()
    {
        dropCached();
        {
            std::lock_guard<std::mutex> lock(m_received->lock);
            m_received->lines.clear();
        }
        std::lock_guard<std::mutex> lock(m_lock);
        m_messages.clear();
    }

    // Texts seen on the log-line signal, in the order they arrived.
    std::vector<std::string> lines() const
    {
        std::lock_guard<std::mutex> lock(m_received->lock);
        return m_received->lines;
    }

    // Whether a line contains the fragment.
    bool contains(const std::string& fragment) const
    {
        const std::vector<std::string> all = lines();
        return std::any_of(all.begin(), all.end(),
            [&](const std::string& line) { return line.find(fragment) != std::string::npos; });
    }

    // Whether a line is exactly the text.
    bool hasLine(const std::string& text) const
    {
        const std::vector<std::string> all = lines();
        return std::find(all.begin(), all.end(), text) != all.end();
    }

    // Messages with level and tag logged since construction: from the
    // logger's cache while it is not initialised, from its client after.
    std::vector<Message> messages()
    {
        std::vector<BaseLogger::CachedMessage> cached;
        m_logger.takeCachedMessages(cached);
        std::lock_guard<std::mutex> lock(m_lock);
        for (const BaseLogger::CachedMessage& message : cached)
            m_messages.push_back({message.level, message.tag, message.text});
        return m_messages;
    }

    // Whether a message of that level and tag contains the fragment.
    bool has(int level, const std::string& tag, const std::string& fragment)
    {
        const std::vector<Message> all = messages();
        return std::any_of(all.begin(), all.end(), [&](const Message& message) {
            return message.level == level && message.tag == tag
                && message.text.find(fragment) != std::string::npos;
        });
    }

    // The texts of the messages of one level, in the order they were logged.
    std::vector<std::string> texts(int level)
    {
        std::vector<std::string> result;
        for (const Message& message : messages()) {
            if (message.level == level)
                result.push_back(message.text);
        }
        return result;
    }
    std::vector<std::string> errors() { return texts(BaseLogger::ELevel_Error); }
    std::vector<std::string> warnings() { return texts(BaseLogger::ELevel_Warning); }
    std::vector<std::string> infos() { return texts(BaseLogger::ELevel_Info); }

private:
    friend void detail::tellRecorders(int level, const char* tag, const char* text);
    void told(int level, const char* tag, const char* text)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_messages.push_back({level, tag, text});
    }

    void dropCached()
    {
        std::vector<BaseLogger::CachedMessage> dropped;
        m_logger.takeCachedMessages(dropped);
    }

    // The texts from the log-line signal, shared with its slot: disconnecting
    // does not wait for a call already under way on another thread, which
    // may still add a line after the recorder is gone.
    struct ReceivedLines {
        std::mutex lock;
        std::vector<std::string> lines;
    };

    BaseLogger& m_logger;
    const std::shared_ptr<ReceivedLines> m_received = std::make_shared<ReceivedLines>();
    mutable std::mutex m_lock; // guards m_messages
    std::vector<Message> m_messages;
    boost::signals2::connection m_connection;
};

// The texts the engine logger cached at one level since the last call, each
// as "tag: text", dropping the rest (tests run with an uninitialised logger,
// which keeps every message). For tests that check the log step by step.
inline std::vector<std::string> takeLogged(int level)
{
    std::vector<BaseLogger::CachedMessage> cached;
    LoggerSingleton::instance().takeCachedMessages(cached);
    std::vector<std::string> texts;
    for (const auto& message : cached)
        if (message.level == level)
            texts.emplace_back(std::string(message.tag) + ": " + message.text);
    return texts;
}

namespace detail {
inline void tellRecorders(int level, const char* tag, const char* text)
{
    std::lock_guard<std::mutex> lock(logRecorders().lock);
    for (RecordingLog* recorder : logRecorders().recorders)
        recorder->told(level, tag, text);
}
} // namespace detail

} // namespace testsupport
