#pragma once

#include "CoreTestChain.h"
#include "testsupport/Eventually.h"
#include "testsupport/FakeClock.h"

#include <device/hal/HalDummy.h>
#include <foundation/clock/MonotonicClock.h>
#include <foundation/json/Configuration.h>
#include <veneer/ErrorCodes.h>

// Last: the class Core hides the namespace of the same name.
#include <core/core/Core.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace coretest {

namespace Codes = pb_utilities::ErrorCodes;

// Collects the scan-state reports, which arrive on engine threads.
class ReportLog {
public:
    void operator()(Core::ScanState::EScanState code)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_codes.push_back(code);
    }
    bool contains(Core::ScanState::EScanState code) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::find(m_codes.begin(), m_codes.end(), code) != m_codes.end();
    }
    // Waits, within a bound, for the code.
    bool waitFor(Core::ScanState::EScanState code) const
    {
        return testsupport::eventually([&] { return contains(code); });
    }

private:
    mutable std::mutex m_mutex;
    std::vector<Core::ScanState::EScanState> m_codes;
};

// Waits, within a bound, until the scan loop has ended by itself.
inline bool waitForLoopEnd(const Core::Core& core)
{
    return testsupport::eventually([&] { return !core.isLoopRunning(nullptr); });
}

inline Core::HalFactory::Pointer dummyHalFactory()
{
    return Core::HalFactory::create(0, std::make_shared<core::Configuration>(), "DeviceId");
}

// A core over the scripted chain, its reports collected.
class CoreTest : public ::testing::Test {
protected:
    CoreTest()
        : catalogue(std::make_shared<ScriptedCatalogue>())
        , core(std::make_shared<core::Configuration>(), catalogue)
    {
        core.setScanStateCallback([this](Core::ScanState::EScanState code) { reports(code); });
    }

    int initializeScripted()
    {
        factory->recorderManager = manager;
        return core.initialize(dummyHalFactory(), factory, Core::Core::EMode_Device);
    }

    // Outlives the core, which a test may set it on.
    testsupport::FakeClock clock;
    std::shared_ptr<ScriptedCatalogue> catalogue;
    std::shared_ptr<ScriptedFactory> factory = std::make_shared<ScriptedFactory>();
    std::shared_ptr<FakeRecorderManager> manager = std::make_shared<FakeRecorderManager>(0, 0);
    ReportLog reports;
    Core::Core core;
};

} // namespace coretest
