/*
 * Runs HalVantor against a simulated scanner, from opening with signed device data to streaming,
 * camera settings, link loss, idling and a firmware upgrade. The fixture puts a record into the
 * simulator and names a temporary folder in the configuration before a test opens the HAL, because
 * the open uses both. Images and events arrive while the test goes on, so the tests ask again a
 * limited number of times or wait with eventually(). The first image after a video start has a
 * result code of its own and an empty pose, and is fetched apart from the rest.
 */
#include "ScannerSimFixture.h"
#include "ScannerTestSupport.h"

#include "device/hal/HalVantor.h"
#include "device/scanner/FirmwareImage.h"
#include "foundation/json/Configuration.h"
#include "testsupport/Eventually.h"
#include "veneer/ErrorCodes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <future>

namespace {

using namespace scannertest;
using Hal::HalVantor;
namespace fs = std::filesystem;

class HalVantorSim : public SimulatorFixture {
protected:
    HalVantorSim()
        : configuration(std::make_shared<core::Configuration>())
    {
        // The constructor's body runs after all members are built, so it can use halDir and record
        // although they are declared further down.
        configuration->set("qp_path_dir_hal", (halDir.path() / "hal").string());
        storeInScanner(hardwareDataBlock(record));
    }

    std::unique_ptr<HalVantor> openHal()
    {
        // A failed open is reported with EXPECT because ASSERT needs a function that returns void;
        // the HAL is returned even then, and the test goes on with it.
        auto hal
            = std::make_unique<HalVantor>(0, false, false, configuration, false, kSimulatorId, makeApi());
        EXPECT_EQ(hal->open(Hal::ProductProfile(), false), 0);
        return hal;
    }

    // The next pose image, waiting for it.
    int next(HalVantor& hal, Hal::ImageSlot& image)
    {
        int result = 0;
        // An empty slot is asked for again, up to 50 times. The result is that of the last call,
        // so a caller that needs an image has to check the slot too.
        for (int tries = 0; tries < 50; ++tries) {
            result = hal.getFrontImage(image, false, true);
            if (image)
                break;
        }
        return result;
    }

    TestKeysInstalled keys;
    testsupport::TempDir halDir{"qp-hal-sim"};
    std::shared_ptr<core::Configuration> configuration;
    const Utilities::UserData record = scannerRecord();
};

TEST_F(HalVantorSim, FirstOpenReadsVerifiesAndCachesSecondOpenUsesTheCache)
{
    {
        // This HAL is gone at the end of the block, so the second open starts with a new one that
        // has only the configuration and the folder to go by.
        auto hal = openHal();
        ASSERT_TRUE(hal->isOpen());
        std::shared_ptr<Utilities::UserData> data;
        hal->getUserData(data);
        EXPECT_EQ(*data, record);
        EXPECT_TRUE(log.contains("HardwareData read from the mouse successfully."));
    }
    std::string checksum;
    // The open leaves the checksum in the configuration, and the cache file bears it as its name.
    ASSERT_TRUE(configuration->get("hw_data_checksum", checksum));
    EXPECT_TRUE(fs::exists(halDir.path() / "hal" / (checksum + ".bin")));

    // With the block in the scanner damaged, only the cache can give the record.
    simulator->modify([](scannersim::CommandResponder& device) {
        // Flipping all bits changes the byte whatever it was. It lies in the record's data, behind
        // the checksum at 0x1004, so the checksum still leads to the cache file while the data
        // itself can no longer be used.
        device.memory().load(0x1010, {static_cast<std::uint8_t>(device.memory().bytes()[0x1010] ^ 0xFF)});
    });
    auto hal = openHal();
    EXPECT_TRUE(log.contains("Read HardwareData from file."));
    std::shared_ptr<Utilities::UserData> data;
    hal->getUserData(data);
    EXPECT_EQ(*data, record);
}

TEST_F(HalVantorSim, DataThatFailsItsSignatureIsNotUsed)
{
    // The record and the framing of the block are in order and only the signing key is a different
    // one, so the refusal has to come from the signature check.
    hwdatatest::TestKeys stranger("not the scanner maker");
    const QByteArray archive = Utilities::HardwareDataSerializer::toString(record);
    QByteArray signature;
    ASSERT_EQ(signHardwareData(archive, signature, stranger.settings()), 0);
    QByteArray block;
    ASSERT_EQ(Utilities::HardwareDataBlock::frame(archive + signature, block), 0);
    storeInScanner(std::vector<std::uint8_t>(block.begin(), block.end()));
    // Built here and not with openHal(), which expects the open to succeed.
    HalVantor hal(0, false, false, configuration, false, kSimulatorId, makeApi());
    EXPECT_EQ(hal.open(Hal::ProductProfile(), false), 3009);
    EXPECT_FALSE(hal.isOpen());
    // The refused data must not get into the cache. fs::is_empty throws for a path that does not
    // exist, so the folder has to be there as well.
    EXPECT_TRUE(fs::is_empty(halDir.path() / "hal"));
}

TEST_F(HalVantorSim, PoseImagesWithEstimatedPosesAndLiftOffLabels)
{
    auto hal = openHal();
    ASSERT_EQ(hal->startVideo(), 0);
    Hal::ImageSlot image;
    ASSERT_EQ(next(*hal, image), pb_utilities::ErrorCodes::HAL_FIRST_IMAGE_DELIVERED);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->getImage().image().width(), 640);
    EXPECT_EQ(image->getImage().image().height(), 320);
    EXPECT_EQ(image->pose(), Utilities::Types::Basic::CovPose());

    // The sweep moves 600 page pixels a second: a few millimetres a frame.
    double travelled = 0.0;
    // The lengths of the steps are added, whatever their direction. Over 20 frames the limits
    // below allow a mean step of 0.00025 to 0.025, wide enough for an uneven frame rate.
    for (int i = 0; i < 20; ++i) {
        ASSERT_EQ(next(*hal, image), 0);
        ASSERT_TRUE(image);
        const auto& pose = image->pose();
        travelled += std::hypot(pose.pose.x, pose.pose.y);
        EXPECT_GT(pose.covariance.element(0), 0.0);
        EXPECT_EQ(image->getSensorData()->auxLabel(), 0);
    }
    EXPECT_GT(travelled, 0.005);
    EXPECT_LT(travelled, 0.5);
    EXPECT_GT(hal->getFrameRate(), 10.0);
    ASSERT_TRUE(hal->getSpeed());

    // Lifted, the frames say so; back on the page, they stop saying so.
    simulator->setLifted(true);
    bool sawLifted = false;
    // Frames taken before the lift can still be on their way, so the label may take some frames to
    // change; 40 is the limit. The way back below works alike.
    for (int i = 0; i < 40 && !sawLifted; ++i) {
        ASSERT_EQ(next(*hal, image), 0);
        sawLifted = image->getSensorData()->auxLabel() == 1;
        if (sawLifted) {
            EXPECT_EQ(image->getHintKind(), 1);
        }
    }
    EXPECT_TRUE(sawLifted);
    simulator->setLifted(false);
    bool backOnPage = false;
    for (int i = 0; i < 40 && !backOnPage; ++i) {
        ASSERT_EQ(next(*hal, image), 0);
        backOnPage = image->getSensorData()->auxLabel() == 0;
    }
    EXPECT_TRUE(backOnPage);
    EXPECT_EQ(hal->stopVideo(false), 0);
    // The command to stop takes a moment to reach the simulator, so its state is polled.
    EXPECT_TRUE(eventually([&] { return !simulator->videoOn(); }));
}

TEST_F(HalVantorSim, StopDuringTheFirstImageWaitReturnsPromptly)
{
    auto hal = openHal();
    // Lifted before the video starts, the scanner gives no first image, which keeps the call below
    // waiting until the stop.
    simulator->setLifted(true);
    ASSERT_EQ(hal->startVideo(), 0);
    // The task uses hal by reference. The future is declared after hal and so destroyed before it,
    // and the destructor of a std::async future waits for the task to end.
    auto waiting = std::async(std::launch::async, [&] {
        Hal::ImageSlot image;
        return hal->getFrontImage(image, false, true);
    });
    EXPECT_TRUE(testsupport::keepsHolding(
        [&] { return waiting.wait_for(0ms) == std::future_status::timeout; }, 400ms))
        << "lifted: still waiting";
    hal->requestStop();
    ASSERT_EQ(waiting.wait_for(2s), std::future_status::ready);
    EXPECT_EQ(waiting.get(), pb_utilities::ErrorCodes::HAL_STOP_REQUESTED);
    EXPECT_TRUE(log.contains("LiftOff ..."));
    hal->stopVideo(false);
}

TEST_F(HalVantorSim, CameraSettersSendTheirCommandsPerFirmware)
{
    // The two versions differ in how the window is sent: 426 gets two commands for each call,
    // changed or not, while 430 gets one for a change and none otherwise.
    for (int firmware : {426, 430}) {
        scannersim::SimulatorConfig config = simulatorConfig();
        config.device.firmwareVersion = firmware;
        replaceSimulator(config);
        // The record went into the simulator just replaced, so the new one needs it before the
        // open.
        storeInScanner(hardwareDataBlock(record));
        auto hal = openHal();
        // Open sent the record's settings.
        simulator->inspect([&](const scannersim::CommandResponder& device) {
            EXPECT_EQ(device.sensorParameter(5), 2500u);
            EXPECT_EQ(device.registerValue(2), 140u);
            EXPECT_EQ(device.registerValue(3), 120u);
            EXPECT_EQ(device.registerValue(1), 100u);
            EXPECT_EQ(device.registerValue(0), 2u);
            EXPECT_EQ(device.region().y, 80u);
            EXPECT_EQ(device.region().height, 320u);
        });
        // The same offset again: old firmware gets the window again, twice.
        int before = simulator->commandsReceived();
        EXPECT_EQ(hal->setYBaseOffset(80), 0);
        EXPECT_EQ(simulator->commandsReceived() - before, firmware == 426 ? 2 : 0) << firmware;
        before = simulator->commandsReceived();
        EXPECT_EQ(hal->setYBaseOffset(96), 0);
        EXPECT_EQ(simulator->commandsReceived() - before, firmware == 426 ? 2 : 1) << firmware;

        before = simulator->commandsReceived();
        EXPECT_EQ(hal->setExposureTime(2.5f), 0); // unchanged: nothing sent
        EXPECT_EQ(hal->setExposureTime(3.25f), 0);
        EXPECT_EQ(hal->setColorGain(300, 20, 30), 0);
        // One command for the exposure of 3.25 and three for the colour gains.
        EXPECT_EQ(simulator->commandsReceived() - before, 4);
        simulator->inspect([&](const scannersim::CommandResponder& device) {
            EXPECT_EQ(device.sensorParameter(5), 3250u);
            // A register takes one byte: 300 - 256 = 44. The exposure is sent in thousandths, so
            // 3.25 becomes 3250.
            EXPECT_EQ(device.registerValue(2), 44u);
            EXPECT_EQ(device.region().y, 96u);
        });
    }
}

TEST_F(HalVantorSim, LinkLossMidStreamReachesTheEngineAndNothingHangs)
{
    auto hal = openHal();
    std::atomic<int> lost{0};
    std::string lostId;
    hal->registerConnectionCallback([&](const std::string& id, velmor::EConnectionEvent event) {
        // The plain string is written before the atomic count goes up, and the test reads it after
        // seeing the count, so the two threads do not meet on it.
        lostId = id;
        if (event == velmor::EConnectionEvent_LinkLost)
            ++lost;
    });
    ASSERT_EQ(hal->startVideo(), 0);
    Hal::ImageSlot image;
    ASSERT_EQ(next(*hal, image), pb_utilities::ErrorCodes::HAL_FIRST_IMAGE_DELIVERED);
    ASSERT_EQ(next(*hal, image), 0);

    loseTheLink();
    // Data still under way when the link went silent restarts the silence
    // for the stream thread, which reports the loss only once the clock has
    // run past the limit again.
    ASSERT_TRUE(eventually([&] {
        clock.advance(std::chrono::seconds(1));
        return lost.load() == 1;
    }));
    EXPECT_EQ(lostId, kSimulatorId);

    // The engine stops as it does after a lost link, and lets the HAL go.
    auto waiting = std::async(std::launch::async, [&] {
        Hal::ImageSlot last;
        // Images queued before the loss are taken first, so that the last call finds nothing and
        // has to wait until requestStop() ends it.
        while (hal->queuedImages() > 0)
            hal->getFrontImage(last, false, false);
        return hal->getFrontImage(last, false, true);
    });
    hal->requestStop();
    EXPECT_EQ(waiting.wait_for(2s), std::future_status::ready);
    EXPECT_EQ(hal->stopVideo(true), 0);
    hal.reset();
    // Stopping and destroying the HAL must not report the loss a second time.
    EXPECT_EQ(lost.load(), 1);
}

// Connected and idle with its video off, the scanner keeps the link alive on
// its own: the silence clock runs well past its limit (a step at a time,
// each after the host heard from the device again) and the link is not
// taken for lost; a press then still reaches the engine and a scan starts.
TEST_F(HalVantorSim, AnIdleScannerStaysConnectedAndAPressAfterALongIdleStartsAScan)
{
    scannersim::SimulatorConfig config = simulatorConfig();
    // The status comes every 50 ms of real time while the silence clock moves only when the test
    // advances it, so many seconds of idling pass quickly.
    config.statusInterval = 50ms;
    replaceSimulator(config);
    storeInScanner(hardwareDataBlock(record));
    auto hal = openHal();
    std::atomic<int> lost{0};
    std::atomic<int> pressed{0};
    // Every connection event counts here, not just a loss, so 0 means that the engine was told
    // nothing at all.
    hal->registerConnectionCallback([&](const std::string&, velmor::EConnectionEvent) { ++lost; });
    hal->registerButtonCallback([&](const char*, velmor::EButton button, velmor::EButtonState state) {
        if (button == velmor::EButton_Scan && state == velmor::EButtonState_Down)
            ++pressed;
    });
    ASSERT_FALSE(simulator->videoOn());

    const auto heardFromTheDevice = [&] { return layer->session_statistics(0).eventsReceived; };
    const device::link::LinkTimings limits;
    for (int second = 0; second < 3 * limits.silenceLimitSeconds; ++second) {
        clock.advance(std::chrono::seconds(1));
        // Read after the clock has moved, so the event waited for is one received after the step;
        // the silence then never grows by more than a step before it is broken.
        const auto before = heardFromTheDevice();
        ASSERT_TRUE(eventually([&] { return heardFromTheDevice() > before; })) << "second " << second;
    }
    EXPECT_EQ(lost.load(), 0);
    EXPECT_EQ(layer->session_link_lost(0), 0);
    EXPECT_FALSE(log.contains("connection no data, lost"));
    EXPECT_FALSE(log.contains("recv cmd")) << "the idle status is logged per message";

    simulator->pressButton(1);
    EXPECT_TRUE(eventually([&] { return pressed.load() == 1; }));
    simulator->releaseButton(1);
    ASSERT_EQ(hal->startVideo(), 0);
    Hal::ImageSlot image;
    EXPECT_EQ(next(*hal, image), pb_utilities::ErrorCodes::HAL_FIRST_IMAGE_DELIVERED);
    EXPECT_TRUE(image);
    hal->stopVideo(false);
    EXPECT_EQ(lost.load(), 0);
}

TEST_F(HalVantorSim, FirmwareUpgradeFromAFile)
{
    auto hal = openHal();
    const fs::path path = halDir.path() / "firmware.bin";
    std::vector<std::uint8_t> bytes(4000);
    // The values repeat only after 256 bytes, so a block that is lost or out of place shows in the
    // comparison, unless it is off by a multiple of 256.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 17);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), 4000);
    std::vector<int> progress;
    ASSERT_EQ(hal->updateFirmware(
                  path.string(), [&](unsigned char p) { progress.push_back(p); },
                  velmor::sha256Hex(bytes.data(), 4000)),
        0);
    // Progress is reported in ten steps that begin at 0 and end at 90; no 100 follows, and the
    // result of 0 tells that the upgrade is done.
    EXPECT_EQ(progress, (std::vector<int>{0, 10, 20, 30, 40, 50, 60, 70, 80, 90}));
    simulator->inspect(
        [&](const scannersim::CommandResponder& device) { EXPECT_EQ(device.firmwareImage(), bytes); });
    EXPECT_EQ(hal->getFirmwareVersion(), 486);
}

} // namespace
