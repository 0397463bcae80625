#include "KitFixture.h"

#include "core/kit/FirmwareSettleTime.h"

#include "config/ConfigCore.h"
#include "config/ConfigManager.h"
#include "foundation/json/Configuration.h"
#include "testsupport/RecordingLog.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace kittest {
namespace {

using namespace velmor;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Reports = std::vector<std::string>;

class ConnectedSetupTest : public KitFixture {
protected:
    ConnectedSetupTest() { setFirmwareSettleTime(std::chrono::milliseconds(0)); }
    ~ConnectedSetupTest() override { setFirmwareSettleTime(std::chrono::milliseconds(1000)); }

    void connectWith(const QuillpadConfig& config)
    {
        process(EvInitialize(config));
        takeReports();
        process(EvConnectToDevice("00:11:22:33:44:55"));
    }

    void configure(const std::string& key, const std::string& value) { data->configuration->set(key, value); }

    testsupport::RecordingLog log;
};

TEST_F(ConnectedSetupTest, OutcomesOfOneConnection)
{
    struct Case {
        const char* name;
        int product;
        int firmware;
        int initializeResult;
        int upgradeResult;
        bool firmwareFile;
        Reports reports;
        const char* state;
    };
    const std::vector<Case> cases = {
        {"current firmware", 7, 486, 0, 0, true, {"core 4", "core 5"}, "velmor::EngineIdle"},
        {"other product, old firmware", 3, 100, 0, 0, true, {"core 4", "core 5"}, "velmor::EngineIdle"},
        {"upgrade succeeds", 7, 485, 0, 0, true,
            {"event 108", "progress 0", "progress 50", "event 109", "core 3"}, "velmor::Disconnected"},
        {"upgrade fails", 7, 485, 0, 2000, true,
            {"event 108", "progress 0", "progress 50", "event 110", "core 3"}, "velmor::Disconnected"},
        {"no firmware file", 7, 300, 0, 0, false, {"event 108", "event 110"}, "velmor::EngineIdle"},
        {"device refused", 7, 486, 3015, 0, true, {"error 3", "core 3"}, "velmor::Disconnected"},
        {"device failed", 7, 486, 2000, 0, true, {"core 3"}, "velmor::Disconnected"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rebuild();
        core->product = c.product;
        core->firmwareVersion = c.firmware;
        core->initializeDeviceResult = c.initializeResult;
        core->updateFirmwareResult = c.upgradeResult;
        if (c.firmwareFile) {
            configure("qp_path_file_firmware", "/opt/quillpad/firmware.bin");
            configure("qp_sha256_file_firmware", std::string(64, 'a'));
        }
        connectWith(configWithListener());
        EXPECT_EQ(takeReports(), c.reports);
        EXPECT_EQ(activeState(), c.state);
        // Handlers are bound only once the device is open.
        const bool opened = c.initializeResult == 0;
        EXPECT_EQ(core->hasDeviceCallbacks(), opened);
        EXPECT_EQ(core->calls.entries().front() == "clearConnectionLost", opened);
    }
}

TEST_F(ConnectedSetupTest, TheDeviceIsOpenedAsTheConfigurationSays)
{
    struct Case {
        int deviceType;
        bool recordFrames;
        const char* opened;
    };
    const std::vector<Case> cases = {
        {1, false, "initializeDevice 4 0"},
        {2, false, "initializeDevice 7 0"},
        {1, true, "initializeDevice 4 2"},
        {0, false, "initializeDevice 65535 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opened);
        rebuild();
        log.clear();
        QuillpadConfig config = configWithListener();
        config.deviceType = c.deviceType;
        config.recordFrames = c.recordFrames;
        config.videoBitrate = 1500;
        connectWith(config);
        EXPECT_THAT(
            core->runCalls.entries(), ElementsAre("setDeviceAddress 00:11:22:33:44:55 1500", c.opened));
        EXPECT_EQ(
            log.has(BaseLogger::ELevel_Error, kMachineLogTag, "Device type not found"), c.deviceType == 0);
    }
}

TEST_F(ConnectedSetupTest, ReplayOpensTheRecordingInsteadOfADevice)
{
    QuillpadConfig config = configWithListener();
    config.replay = true;

    // Without a recording there is nothing to replay and nothing to say.
    connectWith(config);
    EXPECT_THAT(takeReports(), IsEmpty());
    EXPECT_EQ(activeState(), "velmor::EngineIdle");
    EXPECT_THAT(core->runCalls.entries(), IsEmpty());

    rebuild();
    configure("qp_path_dir_debug", "/data/recordings/one");
    core->initializeReplayResult = 4003;
    connectWith(config);
    EXPECT_EQ(takeReports(), Reports({"core 3"}));
    EXPECT_TRUE(log.has(BaseLogger::ELevel_Error, kMachineLogTag, "Could not initialize Rplayer"));

    // The firmware check reads the replayed hardware data like a device's.
    rebuild();
    configure("qp_path_dir_debug", "/data/recordings/one");
    core->firmwareVersion = 400;
    connectWith(config);
    EXPECT_THAT(core->runCalls.entries(),
        ElementsAre("initializeReplayMode /data/recordings/one false", "setReplaySpeed 100"));
    EXPECT_EQ(takeReports(), Reports({"event 108", "event 110"}));
}

TEST_F(ConnectedSetupTest, TheFirmwareDigestTravelsWithTheImage)
{
    core->firmwareVersion = 420;
    configure("qp_path_file_firmware", "/opt/quillpad/firmware.bin");
    configure("qp_sha256_file_firmware", std::string(64, 'a'));
    connectWith(configWithListener());
    EXPECT_THAT(core->runCalls.entries(),
        Contains("updateFirmware /opt/quillpad/firmware.bin " + std::string(64, 'a')));
    EXPECT_TRUE(log.has(
        BaseLogger::ELevel_Info, kMachineLogTag, "Firmware upgrade from file: /opt/quillpad/firmware.bin"));
}

TEST_F(ConnectedSetupTest, TrackingChoicesAreWrittenEvenWhenTheSetUpFails)
{
    const auto set = Utilities::ConfigManager::instance()->getConfigCore();
    for (const int strategy : {1, 2}) {
        SCOPED_TRACE(strategy);
        rebuild();
        core->initializeDeviceResult = strategy == 1 ? 0 : 2000;
        QuillpadConfig config = configWithListener();
        config.fastTrackStrategy = strategy + 3;
        config.qualityTrackStrategy = strategy;
        config.showDebugItems = strategy == 2;
        connectWith(config);
        EXPECT_EQ(set->fastTrackStrategy(), strategy + 3);
        EXPECT_EQ(set->qualityTrackStrategy(), strategy);
        EXPECT_EQ(set->showDebugItems(), strategy == 2);
    }
}

} // namespace
} // namespace kittest
