#pragma once

#include "logviewer/Client.h"

#include <boost/signals2/signal.hpp>

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#if defined(__GNUC__)
#define QP_PRINTF_FORMAT(formatIndex, firstArgument)                                                         \
    __attribute__((format(printf, formatIndex, firstArgument)))
#else
#define QP_PRINTF_FORMAT(formatIndex, firstArgument)
#endif

// The engine's one process-wide logger (LoggerSingleton::instance()). Every
// call formats its text once, emits it on logLine, and hands it with its level
// and tag to the log-viewer client, which writes the engine log file; until
// init() names that file the messages are cached (the newest ones, up to the
// cache capacity) and replayed into it by init().
//
//     LoggerSingleton::instance().logWarning("./core/base/configuration", "Key %s unknown", key);
//
// A slot connected to logLine must not log through the logger.
class BaseLogger {
public:
    enum ELevel {
        ELevel_Error = 0,
        ELevel_Warning = 1,
        ELevel_Info = 2,
        ELevel_Debug = 3,
        ELevel_Verbose = 4,
    };

    struct LogSettings {
        std::string logDirectory;
        // Engine log files last modified more than this many seconds ago are
        // deleted by init().
        std::uint32_t maxAgeSeconds = 86400;
        // At most this many engine log files stay in the folder, the run's
        // own included: init() removes the oldest beyond it (0: no bound).
        std::size_t maxFiles = 20;
    };

    static constexpr std::size_t kTagCapacity = 128;
    static constexpr std::size_t kTextCapacity = 2048;
    static constexpr std::size_t kDefaultCacheCapacity = 2048;

    // A message logged before init(), as cached.
    struct CachedMessage {
        std::int32_t level;
        char tag[kTagCapacity];
        char text[kTextCapacity];
    };

    using ClientFactory = std::function<std::unique_ptr<logviewer::Client>()>;

    // Writes a banner on standard output saying that messages are cached. An
    // empty factory gives the platform's log-viewer client.
    explicit BaseLogger(ClientFactory clientFactory = {}, std::size_t cacheCapacity = kDefaultCacheCapacity);
    // Flushes the client; cached messages that were never replayed are lost.
    ~BaseLogger();
    BaseLogger(const BaseLogger&) = delete;
    BaseLogger& operator=(const BaseLogger&) = delete;

    // Every formatted text, without level or tag.
    boost::signals2::signal<void(std::string)> logLine;

    // printf-style calls; the tag names the source, e.g. "./core/image/image_cast".
    // Texts longer than kTextCapacity - 1 characters are cut. Never fail.
    void logError(const char* tag, const char* format, ...) QP_PRINTF_FORMAT(3, 4);
    void logWarning(const char* tag, const char* format, ...) QP_PRINTF_FORMAT(3, 4);
    void logInfo(const char* tag, const char* format, ...) QP_PRINTF_FORMAT(3, 4);
    void logDebug(const char* tag, const char* format, ...) QP_PRINTF_FORMAT(3, 4);
    void logVerbose(const char* tag, const char* format, ...) QP_PRINTF_FORMAT(3, 4);
    void log(int level, const char* tag, const char* format, ...) QP_PRINTF_FORMAT(4, 5);
    void logv(int level, const char* tag, const char* format, va_list arguments) QP_PRINTF_FORMAT(4, 0);

    // Deletes old engine log files in the settings' folder, names this run's
    // log file there, attaches the client to it (standard output and error are
    // captured into it from then on) and replays the cache. Only the first call
    // has an effect.
    void init(const LogSettings& settings);

    // Replaces the list's contents with the cached messages in order and empties
    // the cache (the count of dropped messages starts again at 0).
    void takeCachedMessages(std::vector<CachedMessage>& messages);
    // Messages that fell out of the full cache since construction or the last take.
    std::uint64_t droppedCachedMessages() const;

    bool isInitialized() const;
    // Empty until init().
    std::string logFilePath() const;
    std::optional<LogSettings> settings() const;

    // Chooses the client init() attaches; no effect once init() has run.
    void setClientFactory(ClientFactory clientFactory);

private:
    void emitLine(const char* text);
    void deliverLocked(int level, const char* tag, const char* text);

    mutable std::mutex m_initLock; // serialises init() and guards the fields below it
    ClientFactory m_clientFactory;
    std::optional<LogSettings> m_settings;
    std::string m_logFilePath;

    // Guarded by the process-wide logging lock.
    bool m_initialized = false;
    std::unique_ptr<logviewer::Client> m_client;
    std::deque<CachedMessage> m_cache;
    const std::size_t m_cacheCapacity;
    std::uint64_t m_droppedMessages = 0;
};

class LoggerSingleton {
public:
    // The process's logger, built on first use.
    static BaseLogger& instance();
};
