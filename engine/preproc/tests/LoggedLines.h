#pragma once

#include <foundation/logging/BaseLogger.h>

#include <string>
#include <vector>

// The texts the engine logger cached at one level since the last call, each
// as "tag: text" (tests run with an uninitialised logger, which keeps every
// message).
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
