#pragma once

// The scanner API and HAL against the scanner simulator, in process: the
// simulator listens on a socket in a fresh folder, session 0 talks to it with
// short time limits, and the link's silence clock is the test's own.

#include "testsupport/Eventually.h"
#include "HwdataTestSupport.h"

#include "bluetooth/TransportSettings.h"
#include "device/link/LinkTimings.h"
#include "device/link/Session.h"
#include "device/scanner/MosaixVantor.h"
#include "device/scanner/ScannerLink.h"
#include "scannersim/ScannerSimulator.h"
#include "testsupport/FakeClock.h"
#include "testsupport/RecordingLog.h"
#include "testsupport/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>

namespace scannertest {

using namespace std::chrono_literals;

// The id a host uses for the simulator: the simulator's address prefix.
constexpr const char* kSimulatorId = "02:51:50:00:00:07";

using testsupport::eventually;

inline scannersim::SimulatorConfig simulatorConfig()
{
    scannersim::SimulatorConfig config;
    config.frameRate = 30;
    config.bitRate = 2000;
    return config;
}

// Runs in a temporary home, so that the configuration read is the built-in one.
class SimulatorFixture : public hwdatatest::ConfigHome {
protected:
    explicit SimulatorFixture(const scannersim::SimulatorConfig& config = simulatorConfig())
        : simulator(std::make_unique<scannersim::ScannerSimulator>(config))
    {
        bluetooth::TransportSettings settings;
        settings.socketFolder = socketDir.path();
        bluetooth::setTransportSettings(settings);
        EXPECT_TRUE(simulator->listen(kSimulatorId));
        device::link::LinkTimings timings;
        timings.replyTimeout = 1000ms;
        timings.ackTimeout = 2000ms;
        timings.commandSlotTimeout = 2000ms;
        timings.videoSwitchTimeout = 2000ms;
        timings.connectTimeout = 3000ms;
        timings.stopTimeout = 5000ms;
        layer->session_set_timings(0, timings);
        layer->session_set_clock(0, &clock);
    }

    ~SimulatorFixture() override
    {
        if (::testing::Test::HasFailure())
            for (const auto& line : log.lines())
                std::printf("log: %s\n", line.c_str());
        // Whatever the test left running ends before the clock goes away.
        layer->NativeExit(0);
        layer->session_set_clock(0, nullptr);
        simulator->stop();
    }

    // The scanner API over session 0 of the fixture's session layer.
    std::shared_ptr<velmor::MosaixVantor> makeApi()
    {
        return std::make_shared<velmor::MosaixVantor>(velmor::makeSessionLink(layer));
    }

    // A scanner of another kind in place of the first.
    void replaceSimulator(const scannersim::SimulatorConfig& config)
    {
        simulator->stop();
        simulator = std::make_unique<scannersim::ScannerSimulator>(config);
        ASSERT_TRUE(simulator->listen(kSimulatorId));
    }

    // Puts the record's block into the scanner's memory.
    void storeInScanner(const std::vector<std::uint8_t>& block)
    {
        simulator->modify([&](scannersim::CommandResponder& device) { device.memory().load(0x1000, block); });
    }

    // Makes the link go silent and the silence clock run past its limit
    // until the link says it is lost (data still under way when the
    // simulator fell silent restarts the silence: the clock runs on past it).
    void loseTheLink()
    {
        scannersim::FaultPlan silent;
        silent.silent = true;
        simulator->setFaults(silent);
        ASSERT_TRUE(eventually([&] {
            clock.advance(std::chrono::seconds(6));
            return layer->session_link_lost(0) == 1;
        }));
    }

    testsupport::RecordingLog log;
    testsupport::TempDir socketDir{"qp-scanner-sim"};
    testsupport::FakeClock clock{std::chrono::seconds(1000)};
    // After the clock: the layer's sessions end before the clock goes away.
    std::shared_ptr<device::link::SessionLayer> layer = std::make_shared<device::link::SessionLayer>();
    std::unique_ptr<scannersim::ScannerSimulator> simulator;
};

} // namespace scannertest
