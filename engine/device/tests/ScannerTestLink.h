#pragma once

// A scripted device link for the scanner API's tests: it answers as a
// connected scanner with a 1-MiB memory, records every request and command,
// and lets a test raise the session's events directly.

#include "device/scanner/ScannerLink.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace scannertest {

class ScriptedLink : public velmor::ScannerLink {
public:
    ScriptedLink()
        : memory(0x100000, 0xFF)
    {
    }

    // What the link answers.
    int openResult = 1;
    int firmwareVersion = 427;
    int versionAfterUpgrade = 512;
    bool videoAccepted = true;
    // Command names ("roi", "register", "memoryRead", ...) that fail.
    std::set<std::string> failing;
    std::vector<std::uint8_t> memory;
    std::vector<std::uint8_t> firmware;

    Handlers handlers;
    bool attached = false;

    void attach(const Handlers& h) override
    {
        handlers = h;
        attached = true;
    }
    void detach() override
    {
        handlers = Handlers();
        attached = false;
    }
    void resetSession() override { note("reset"); }
    void queueFrameSize(int width, int height) override { note("FrameSize", width, height); }
    void clearLinkOpenResult() override { note("clearOpen"); }
    int startSession(const std::string& address) override
    {
        note("start " + address);
        ++sessionsStarted;
        return 0;
    }
    int waitLinkOpenResult() override { return openResult; }
    int endSession() override
    {
        note("end");
        ++sessionsEnded;
        return 0;
    }
    int setFrameRate(int rate) override { return note("FrameRate", rate); }
    int setBitRate(int rate) override { return note("BitRate", rate); }
    int startVideo() override
    {
        note("StartAV");
        return videoAccepted ? 0 : -1;
    }
    int stopVideo() override { return note("StopAV"); }
    int registerWrite(std::uint32_t reg, std::uint32_t value) override
    {
        return command("register", reg, value);
    }
    int registerRead(std::uint32_t reg) override
    {
        return command("registerRead", reg) < 0 ? -1 : static_cast<int>(reg * 10);
    }
    int sensorParamWrite(std::uint32_t id, std::uint32_t value) override
    {
        return command("sensor", id, value);
    }
    int command6Write(std::uint32_t value) override { return command("command6", value); }
    int roiWrite(std::uint32_t x, std::uint32_t y, std::uint32_t w, std::uint32_t h) override
    {
        return command("roi", x, y, w, h);
    }
    int deviceValueRead() override { return command("value") < 0 ? -1 : 77; }
    int firmwareVersionRead() override
    {
        return command("version") < 0 ? -1 : (upgraded ? versionAfterUpgrade : firmwareVersion);
    }
    int firmwareUpgradeStart() override
    {
        firmware.clear();
        return command("upgradeStart");
    }
    int firmwareUpgradePut(const std::uint8_t* bytes, std::size_t length) override
    {
        const int result = command("upgradePut", static_cast<std::uint32_t>(length));
        if (result == 0)
            firmware.insert(firmware.end(), bytes, bytes + length);
        return result;
    }
    int firmwareUpgradeEnd() override
    {
        const int result = command("upgradeEnd");
        upgraded = result == 0;
        return result;
    }
    int memoryWrite(std::uint32_t offset, const std::uint8_t* data, std::size_t length) override
    {
        if (command("memoryWrite", offset, static_cast<std::uint32_t>(length)) < 0
            || offset + length > memory.size())
            return -1;
        std::memcpy(memory.data() + offset, data, length);
        return 0;
    }
    int memoryRead(std::uint32_t offset, std::uint8_t* destination, std::size_t length) override
    {
        if (command("memoryRead", offset, static_cast<std::uint32_t>(length)) < 0
            || offset + length > memory.size())
            return -1;
        std::memcpy(destination, memory.data() + offset, length);
        return static_cast<int>(length);
    }

    // Everything asked of the link, in order ("roi 0 8 640 320").
    std::vector<std::string> calls() const
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_calls;
    }
    std::vector<std::string> callsStartingWith(const std::string& prefix) const
    {
        std::vector<std::string> out;
        for (const std::string& call : calls())
            if (call.compare(0, prefix.size(), prefix) == 0)
                out.push_back(call);
        return out;
    }
    void clearCalls()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_calls.clear();
    }

    int sessionsStarted = 0;
    int sessionsEnded = 0;
    bool upgraded = false;

private:
    template <class... Args> int note(const std::string& name, Args... args)
    {
        std::ostringstream text;
        text << name;
        ((text << ' ' << args), ...);
        std::lock_guard<std::mutex> lock(m_lock);
        m_calls.push_back(text.str());
        return 0;
    }
    template <class... Args> int command(const std::string& name, Args... args)
    {
        note(name, args...);
        return failing.count(name) ? -1 : 0;
    }

    mutable std::mutex m_lock;
    std::vector<std::string> m_calls;
};

} // namespace scannertest
