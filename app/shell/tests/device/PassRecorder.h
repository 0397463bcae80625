#pragma once

#include "device/Recorders.h"

#include "presence/PresenceSource.h"
#include "shell/device/Device.h"
#include "testsupport/Eventually.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <vector>

// One pass of the monitor as the callback and the wait saw it.
struct Pass {
    Reports reports;
    unsigned wait;
    bool operator==(const Pass& other) const { return reports == other.reports && wait == other.wait; }
};

inline void PrintTo(const Pass& pass, std::ostream* out)
{
    *out << ::testing::PrintToString(pass.reports) << " then " << pass.wait << " s";
}

// Records a monitor's passes: what it reported and how long it then waited.
// The waits cost nothing; after pass n (from 1) the script's action for n,
// if any, changes the stack, as the user would between two looks of the
// monitor; after the last pass the monitor is asked to stop.
class PassLog {
public:
    using Script = std::map<int, std::function<void()>>;

    explicit PassLog(int passes, Script script = {})
        : m_passes(passes)
        , m_script(std::move(script))
    {
    }

    // For the monitor's construction.
    Device::Wait wait()
    {
        return [this](unsigned seconds) { endPass(seconds); };
    }
    // For the monitor's callback; `forward` also receives every report, as
    // the machine would.
    Device::Callback callback(Device::Callback forward = Device::Callback())
    {
        return [this, forward](EDeviceState state) {
            m_current.push_back(state);
            if (forward)
                forward(state);
        };
    }

    // Runs the monitor, made with wait() and callback(), for the passes.
    std::vector<Pass> run(Device& device)
    {
        m_device = &device;
        device.start(true);
        EXPECT_TRUE(
            testsupport::eventually([&] { return m_done.size() >= static_cast<std::size_t>(m_passes); }));
        device.stop(false);
        return m_done.values();
    }

private:
    // On the monitor thread.
    void endPass(unsigned seconds)
    {
        m_done.push({m_current, seconds});
        m_current.clear();
        const int pass = static_cast<int>(m_done.size());
        const auto action = m_script.find(pass);
        if (action != m_script.end())
            action->second();
        if (pass >= m_passes && m_device)
            m_device->requestStop();
    }

    int m_passes;
    Script m_script;
    Reports m_current;
    Recorded<Pass> m_done;
    Device* m_device = nullptr;
};

// A monitor of its own over a stack, run for a number of passes.
class PassRecorder {
public:
    PassRecorder(
        std::shared_ptr<platform::presence::PresenceSource> source, int passes, PassLog::Script script = {})
        : m_log(passes, std::move(script))
        , m_device(std::move(source), m_log.wait())
    {
        m_device.setCallback(m_log.callback());
    }

    std::vector<Pass> run() { return m_log.run(m_device); }
    Device& device() { return m_device; }

private:
    PassLog m_log;
    Device m_device;
};

inline const Pass kOff{{1}, 1};
inline const Pass kNoScanner{{2, 3}, 2};
inline const Pass kAttempt{{2, 5, 7, 9}, 3};
inline const Pass kOutOfReach{{2, 5, 6}, 2};
