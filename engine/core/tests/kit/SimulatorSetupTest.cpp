// Connecting the engine to the scanner simulator: the device set-up opens the
// scanner through the scanner API, binds its button and connection handlers
// and upgrades old firmware over the link.

#include "KitFixture.h"

#include "core/kit/FirmwareSettleTime.h"

#include "bluetooth/TransportSettings.h"
#include "device/scanner/FirmwareImage.h"
#include "device/scanner/MosaixVantor.h"
#include "foundation/json/Configuration.h"
#include "scannersim/ScannerSimulator.h"
#include "testsupport/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace kittest {
namespace {

using namespace velmor;
using namespace std::chrono_literals;
using Reports = std::vector<std::string>;

// The address a host uses for the simulator.
constexpr const char* kSimulatorId = "02:51:50:00:00:07";

// A core whose device operations go to the scanner over the scanner API, the
// way the engine core's HAL reaches it. The product stands for what the
// scanner's hardware data would say: the wireless scanner.
class ScannerCore : public ScriptedCore {
public:
    // The handlers given to the scanner API are static functions, so they find their object
    // through s_current. The core built last is the one that receives button reports.
    ScannerCore() { s_current = this; }
    // The device is closed while s_current still points here and before the members that
    // onButton() reads are destroyed.
    ~ScannerCore() override
    {
        closeDevice();
        s_current = nullptr;
    }

    int initializeDevice(int mouseModel, int recorderGate) override
    {
        ScriptedCore::initializeDevice(mouseModel, recorderGate);
        api = std::make_unique<MosaixVantor>();
        // Both handlers are in place before connect(), so a report that arrives as soon as the
        // link is up already finds them.
        api->setButtonCallback(&ScannerCore::onButton);
        api->setConnectionEventCallback(&ScannerCore::onConnectionEvent);
        // connect() is not tried when init() fails. Either failure gives 2000 and leaves api set,
        // so closeDevice() still has a session to exit.
        if (api->init() != 0 || api->connect(m_deviceId.c_str()) != 0)
            return 2000;
        return 0;
    }
    void setDeviceAddress(const std::string& deviceId, int videoBitRate) override
    {
        ScriptedCore::setDeviceAddress(deviceId, videoBitRate);
        // initializeDevice() is given no address, so the one for its connect() is kept here. This
        // call therefore has to come first.
        m_deviceId = deviceId;
    }
    int closeDevice() override
    {
        // A second close finds api empty and goes straight to the base class, which matters
        // because the destructor closes again after a normal disconnect.
        if (api) {
            api->exit();
            api.reset();
        }
        return ScriptedCore::closeDevice();
    }
    int getFirmwareVersion() const override
    {
        int version = -1;
        // A scanner that is not open and a query that fails both answer 4000.
        return api && api->getFirmwareVersion(version) == 0 ? version : 4000;
    }
    int updateFirmware(
        const std::string& file, const std::string& sha256Hex, FirmwareProgressCallback progress) override
    {
        FirmwareImage image;
        // load() gets the digest along with the path, and a non-zero result returns before
        // upgradeFirmware() is reached. An image that fails its check therefore sends nothing.
        if (!api || image.load(file, sha256Hex) != 0)
            return 2000;
        return api->upgradeFirmware(image.bytes().data(), image.bytes().size(), progress) == 0 ? 0 : 2000;
    }
    int setButtonCallback(ButtonCallback callback) override
    {
        // onButton() may copy m_button while it is being replaced, so both sides take the lock.
        // The base class receives the registration as well.
        std::lock_guard<std::mutex> lock(m_callbackLock);
        m_button = callback;
        return ScriptedCore::setButtonCallback(std::move(callback));
    }

    std::unique_ptr<MosaixVantor> api;

private:
    static void onButton(const char* hardwareId, int button, int state)
    {
        // The pointer is read once, so the null check and the uses below see the same value.
        ScannerCore* current = s_current;
        if (current == nullptr)
            return;
        // The callback is copied under the lock and called after it is released. A callback that
        // registers another one would otherwise block on the mutex its own caller holds.
        ButtonCallback callback;
        {
            std::lock_guard<std::mutex> lock(current->m_callbackLock);
            callback = current->m_button;
        }
        if (callback)
            callback(hardwareId, button, state);
    }
    // The scanner's own connection reports end here and are not passed on to the machine.
    static void onConnectionEvent(const char*, int) { }

    static inline std::atomic<ScannerCore*> s_current{nullptr};
    std::string m_deviceId;
    std::mutex m_callbackLock;
    ButtonCallback m_button;
};

// Holds the simulator, the core and the kit data for one connection. A test calls startSimulator()
// first and connect() second, and sets any firmware configuration between the two.
class SimulatorSetupTest : public ::testing::Test {
protected:
    // The settle time is set outside the fixture's own objects, so the destructor has to put 1000
    // ms back for tests that follow.
    SimulatorSetupTest() { setFirmwareSettleTime(0ms); }

    ~SimulatorSetupTest() override
    {
        // The machine goes first because leaving its states still calls the core. Pointers may be
        // null here, since one test clears them itself.
        if (data) {
            data->machine.stop();
            data.reset();
        }
        // The core's HAL owns the scanner's session: it ends with the core.
        core.reset();
        if (simulator)
            simulator->stop();
        setFirmwareSettleTime(1000ms);
    }

    void startSimulator(int firmwareVersion)
    {
        bluetooth::TransportSettings settings;
        // The folder is set before listen() and before a core connects, so that both ends meet in
        // this test's temporary folder.
        settings.socketFolder = socketDir.path();
        bluetooth::setTransportSettings(settings);

        scannersim::SimulatorConfig config;
        config.device.firmwareVersion = firmwareVersion;
        simulator = std::make_unique<scannersim::ScannerSimulator>(config);
        ASSERT_TRUE(simulator->listen(kSimulatorId));
        core = std::make_shared<ScannerCore>();
        // The factory hands out the fixture's core whatever the configuration, so the test and the
        // machine work on the same object.
        data = std::make_unique<Quillpad::Data>(
            [this](
                const std::shared_ptr<core::Configuration>&) -> std::shared_ptr<CoreAccess> { return core; },
            Quillpad::OcrMachineFactory());
    }

    void connect()
    {
        QuillpadConfig config;
        config.listener = &listener;
        data->machine.processEvent(EvInitialize(config));
        // Drops what initialization reported, so the list begins with the connection. The set-up
        // has run by the time processEvent() returns, and tests compare without waiting.
        listener.reports.clear();
        data->machine.processEvent(EvConnectToDevice(kSimulatorId));
    }

    // A firmware image of plausible size in the test's folder.
    std::string writeFirmware(std::vector<std::uint8_t>& bytes)
    {
        bytes.resize(3000);
        // Gives 3, 10, 17 and so on, wrapping at 256: byte 36 is 255 and byte 37 is 6.
        // Neighbouring bytes differ, so lost or swapped ones show in the comparison.
        for (std::size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<std::uint8_t>(i * 7 + 3);
        const std::string path = (socketDir.path() / "firmware.bin").string();
        // The temporary stream closes at the end of this statement, so the file is complete before
        // its path is returned.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    testsupport::TempDir socketDir{"qp-kit-sim"};
    std::unique_ptr<scannersim::ScannerSimulator> simulator;
    std::shared_ptr<ScannerCore> core;
    RecordingListener listener;
    // Declared after the listener, so it is destroyed before the listener its configuration points
    // to.
    std::unique_ptr<Quillpad::Data> data;
};

TEST_F(SimulatorSetupTest, ConnectingSetsTheScannerUpAndBindsItsButtons)
{
    startSimulator(486);
    connect();
    EXPECT_EQ(listener.all(), Reports({"core 4", "core 5"}));
    EXPECT_EQ(data->machine.activeStateName(), "velmor::EngineIdle");
    EXPECT_TRUE(simulator->connected());

    // The scanner's raw messages end in its button byte (a clear bit is a pressed button).
    // The first message releases the scanner's four buttons.
    listener.reports.clear();
    simulator->sendRawMessage({0x01, 0xFF});
    // All four releases must arrive before the list is cleared, or a late one would land among the
    // reports compared below.
    ASSERT_TRUE(listener.reports.waitForCount(4));
    listener.reports.clear();
    // 0xFE has bit 0 clear, so one button is down and gives "event 2". Setting the bit again gives
    // "event 1".
    simulator->sendRawMessage({0x01, 0xFE});
    EXPECT_TRUE(listener.reports.waitFor("event 2"));
    simulator->sendRawMessage({0x01, 0xFF});
    EXPECT_TRUE(listener.reports.waitFor("event 1"));
    EXPECT_EQ(listener.all(), Reports({"event 2", "event 1"}));

    data->machine.processEvent(EvDisconnectFromDevice());
    EXPECT_TRUE(listener.reports.waitFor("core 3"));
    // The simulator notices the closed link in its own time, so this polls.
    EXPECT_TRUE(kittest::eventually([&] { return !simulator->connected(); }));
}

TEST_F(SimulatorSetupTest, OldFirmwareIsReplacedAndTheScannerConnectedAfresh)
{
    startSimulator(430);
    std::vector<std::uint8_t> image;
    const std::string file = writeFirmware(image);
    data->configuration->set("qp_path_file_firmware", file);
    data->configuration->set("qp_sha256_file_firmware", sha256Hex(image.data(), image.size()));
    connect();

    const Reports reports = listener.all();
    // Guards the fixed positions read below. The number of progress reports may vary, so just the
    // first two and last two entries are compared.
    ASSERT_GE(reports.size(), 4U);
    EXPECT_EQ(reports.front(), "event 108");
    EXPECT_EQ(reports[1], "progress 0");
    EXPECT_EQ(Reports(reports.end() - 2, reports.end()), Reports({"event 109", "core 3"}));
    simulator->inspect([&](const scannersim::CommandResponder& device) {
        EXPECT_EQ(device.firmwareImage(), image);
        // The simulator started at 430 and now answers 486, which is why the second connection
        // below reports no update.
        EXPECT_EQ(device.firmwareVersion(), 486);
    });
    EXPECT_EQ(data->machine.activeStateName(), "velmor::Disconnected");

    // Connected again, the scanner needs nothing more.
    listener.reports.clear();
    data->machine.processEvent(EvConnectToDevice(kSimulatorId));
    EXPECT_EQ(listener.all(), Reports({"core 4", "core 5"}));
}

// Without an image, or with one but no digest to check it by, nothing is
// sent: the failure is reported and the scanner keeps its firmware.
TEST_F(SimulatorSetupTest, AnImageWithoutItsDigestNeverReachesTheScanner)
{
    for (const bool withFile : {false, true}) {
        SCOPED_TRACE(withFile ? "image without digest" : "no image");
        startSimulator(430);
        std::vector<std::uint8_t> image;
        const std::string file = writeFirmware(image);
        if (withFile)
            data->configuration->set("qp_path_file_firmware", file);
        connect();

        // No "core 3" follows here, whereas an image that fails its digest does end with it.
        EXPECT_EQ(listener.all(), Reports({"event 108", "event 110"}));
        simulator->inspect([&](const scannersim::CommandResponder& device) {
            EXPECT_TRUE(device.firmwareImage().empty());
            EXPECT_EQ(device.firmwareVersion(), 430);
        });
        // Takes everything down in the destructor's order, because the next pass listens on the
        // same address again.
        data->machine.stop();
        data.reset();
        core.reset();
        simulator->stop();
        simulator.reset();
    }
}

TEST_F(SimulatorSetupTest, AnImageThatFailsItsDigestNeverReachesTheScanner)
{
    startSimulator(430);
    std::vector<std::uint8_t> image;
    data->configuration->set("qp_path_file_firmware", writeFirmware(image));
    data->configuration->set("qp_sha256_file_firmware", std::string(64, '0'));
    connect();

    // No progress report stands between the start and the failure: the digest check ends the
    // update before any sending begins.
    EXPECT_EQ(listener.all(), Reports({"event 108", "event 110", "core 3"}));
    simulator->inspect([&](const scannersim::CommandResponder& device) {
        EXPECT_TRUE(device.firmwareImage().empty());
        EXPECT_EQ(device.firmwareVersion(), 430);
    });
}

} // namespace
} // namespace kittest
