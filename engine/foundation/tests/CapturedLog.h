#pragma once

#include "foundation/logging/BaseLogger.h"

#include <string>
#include <vector>

// What the engine logger cached while this object lives (tests run with an
// uninitialised logger, which keeps every message in its cache).
class CapturedLog {
public:
    CapturedLog() { clear(); }

    // Forgets everything logged so far.
    void clear()
    {
        std::vector<BaseLogger::CachedMessage> dropped;
        LoggerSingleton::instance().takeCachedMessages(dropped);
        m_messages.clear();
    }

    const std::vector<BaseLogger::CachedMessage>& messages()
    {
        std::vector<BaseLogger::CachedMessage> fresh;
        LoggerSingleton::instance().takeCachedMessages(fresh);
        m_messages.insert(m_messages.end(), fresh.begin(), fresh.end());
        return m_messages;
    }

    std::vector<std::string> errors() { return texts(BaseLogger::ELevel_Error); }
    std::vector<std::string> warnings() { return texts(BaseLogger::ELevel_Warning); }
    std::vector<std::string> infos() { return texts(BaseLogger::ELevel_Info); }

    std::vector<std::string> texts(int level)
    {
        std::vector<std::string> result;
        for (const BaseLogger::CachedMessage& m : messages()) {
            if (m.level == level)
                result.emplace_back(m.text);
        }
        return result;
    }

private:
    std::vector<BaseLogger::CachedMessage> m_messages;
};
