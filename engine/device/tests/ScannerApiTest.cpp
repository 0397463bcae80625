#include "ScannerTestLink.h"

#include "device/scanner/MosaixVantor.h"
#include "testsupport/RecordingLog.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace {

using velmor::EApiState_Busy;
using velmor::EApiState_Connected;
using velmor::EApiState_ConnectFailed;
using velmor::EApiState_Initialized;
using velmor::EApiState_Streaming;
using velmor::EApiState_Uninitialized;
using velmor::MosaixVantor;

const char* const kAddress = "02:51:50:00:00:01";
const char* const kOtherAddress = "02:51:50:00:00:02";

// The API's callbacks are plain functions: they report here.
struct Heard {
    std::mutex lock;
    std::vector<std::pair<int, int>> states;
    std::vector<std::pair<int, int>> buttons;
    std::vector<int> wheel;
    std::vector<int> connectionEvents;
    std::vector<std::string> ids;
    std::vector<velmor::FrameRecord> frames;
    std::vector<std::vector<int>> sensorValues;

    void clear()
    {
        std::lock_guard<std::mutex> guard(lock);
        states.clear();
        buttons.clear();
        wheel.clear();
        connectionEvents.clear();
        ids.clear();
        frames.clear();
        sensorValues.clear();
    }
};
Heard heard;

void onState(int previous, int next, std::uint8_t, int)
{
    std::lock_guard<std::mutex> guard(heard.lock);
    heard.states.emplace_back(previous, next);
}

void onButton(const char* id, int button, int state)
{
    std::lock_guard<std::mutex> guard(heard.lock);
    heard.buttons.emplace_back(button, state);
    heard.ids.push_back(id);
}

void onWheel(const char*, int delta)
{
    std::lock_guard<std::mutex> guard(heard.lock);
    heard.wheel.push_back(delta);
}

void onConnection(const char* id, int event)
{
    std::lock_guard<std::mutex> guard(heard.lock);
    heard.connectionEvents.push_back(event);
    heard.ids.push_back(id);
}

void onFrame(const velmor::FrameRecord* frame, int)
{
    std::lock_guard<std::mutex> guard(heard.lock);
    heard.frames.push_back(*frame);
    std::vector<int> values;
    for (int s = 0; s < frame->sensorCount; ++s)
        for (int v = 0; v < frame->sensors[s].valueCount; ++v)
            values.push_back(frame->sensors[s].values[v]);
    heard.sensorValues.push_back(values);
}

using Transitions = std::vector<std::pair<int, int>>;

class ScannerApi : public ::testing::Test {
protected:
    ScannerApi()
        : link(std::make_shared<scannertest::ScriptedLink>())
        , api(std::make_unique<MosaixVantor>(link))
    {
        heard.clear();
        api->setStateCallback(onState);
        api->setButtonCallback(onButton);
        api->setWheelCallback(onWheel);
        api->setConnectionEventCallback(onConnection);
    }

    void connect()
    {
        ASSERT_EQ(api->init(), 0);
        ASSERT_EQ(api->connect(kAddress), 0);
        heard.clear();
        link->clearCalls();
    }

    int state()
    {
        int value = -1;
        api->getState(value);
        return value;
    }

    std::shared_ptr<scannertest::ScriptedLink> link;
    std::unique_ptr<MosaixVantor> api;
};

TEST_F(ScannerApi, ConnectionStatesAreReportedStepByStep)
{
    EXPECT_EQ(api->connect(kAddress), 1); // not initialised yet
    EXPECT_EQ(api->init(), 0);
    EXPECT_EQ(api->connect(kAddress), 0);
    EXPECT_EQ(api->startVideo(), 0);
    // Another scanner while streaming: stop, end the session, connect anew.
    EXPECT_EQ(api->connect(kOtherAddress), 0);
    EXPECT_EQ(api->exit(), 0);
    const Transitions expected{{EApiState_Uninitialized, EApiState_Initialized},
        {EApiState_Initialized, EApiState_Connected}, {EApiState_Connected, EApiState_Streaming},
        {EApiState_Streaming, EApiState_Connected}, {EApiState_Connected, EApiState_Initialized},
        {EApiState_Initialized, EApiState_Connected}, {EApiState_Connected, EApiState_Initialized},
        {EApiState_Initialized, EApiState_Uninitialized}};
    EXPECT_EQ(heard.states, expected);
    EXPECT_EQ(link->sessionsStarted, 2);
    EXPECT_EQ(link->sessionsEnded, 2);
    // The frame size goes out before each start, the firmware is asked after.
    const std::vector<std::string> calls = link->calls();
    ASSERT_GE(calls.size(), 5u);
    EXPECT_EQ(calls[0], "reset");
    EXPECT_EQ(calls[1], "FrameSize 640 480");
    EXPECT_EQ(calls[3], std::string("start ") + kAddress);
    EXPECT_EQ(calls[4], "version");
}

TEST_F(ScannerApi, ConnectingAgainToTheSameScannerSendsNothing)
{
    connect();
    ASSERT_EQ(api->startVideo(), 0);
    heard.clear();
    link->clearCalls();
    EXPECT_EQ(api->connect(kAddress), 0);
    EXPECT_TRUE(link->calls().empty());
    EXPECT_EQ(heard.states, (Transitions{{EApiState_Streaming, EApiState_Connected}}));
    EXPECT_TRUE(api->isVideoOn());
}

TEST_F(ScannerApi, FailedOpenEndsInConnectFailedUntilInitOrDisconnect)
{
    link->openResult = 0;
    api->init();
    heard.clear();
    EXPECT_EQ(api->connect(kAddress), 1);
    EXPECT_EQ(state(), EApiState_ConnectFailed);
    EXPECT_EQ(link->sessionsEnded, 1);
    EXPECT_EQ(api->connect(kAddress), 1);
    EXPECT_EQ(api->startVideo(), 1);
    EXPECT_EQ(api->exit(), 1);
    EXPECT_EQ(api->init(), 0);
    EXPECT_EQ(state(), EApiState_Initialized);

    // A link that never says whether it opened fails the same way.
    link->openResult = -1;
    EXPECT_EQ(api->connect(kAddress), 1);
    EXPECT_EQ(api->disconnect(), 0);
    EXPECT_EQ(state(), EApiState_Initialized);
    EXPECT_EQ(heard.states,
        (Transitions{{EApiState_Initialized, EApiState_ConnectFailed},
            {EApiState_ConnectFailed, EApiState_Initialized},
            {EApiState_Initialized, EApiState_ConnectFailed},
            {EApiState_ConnectFailed, EApiState_Initialized}}));
}

TEST_F(ScannerApi, MalformedHardwareAddressIsRefusedBeforeAnythingIsSent)
{
    api->init();
    link->clearCalls();
    for (const char* id : {"", "abcd", "02:51:50:00:00", "02:51:50:00:00:0g", "02:51-50:00:00:01",
             "02:51:50:00:00:01:", "02:51:50:00:00:01/../x"}) {
        testsupport::RecordingLog log;
        EXPECT_EQ(api->connect(id), 1) << id;
        EXPECT_TRUE(log.contains("is not a Bluetooth address")) << id;
    }
    EXPECT_EQ(api->connect(nullptr), 1);
    EXPECT_TRUE(link->calls().empty());
    EXPECT_EQ(state(), EApiState_Initialized);
    EXPECT_EQ(api->connect("02-51-50-00-00-01"), 0);
}

TEST_F(ScannerApi, RefusedVideoStartLeavesTheApiConnected)
{
    connect();
    link->videoAccepted = false;
    EXPECT_EQ(api->startVideo(), 1);
    EXPECT_EQ(state(), EApiState_Connected);
    EXPECT_FALSE(api->isVideoOn());
    EXPECT_EQ(api->stopVideo(), 0); // Connected: nothing to stop
}

TEST_F(ScannerApi, OperationsRefusedOutsideTheirStates)
{
    EXPECT_EQ(api->disconnect(), 1);
    EXPECT_EQ(api->exit(), 1);
    EXPECT_EQ(api->startVideo(), 1);
    EXPECT_EQ(api->stopVideo(), 1);
    std::uint8_t byte = 0x55;
    EXPECT_EQ(api->readFromMemory(0, &byte, 1), 1);
    EXPECT_EQ(byte, 0);
    int value = 3;
    EXPECT_EQ(api->readRegister(0, 5, value), 1);
    EXPECT_EQ(value, 0);

    api->init();
    EXPECT_EQ(api->setFrameCallback(onFrame), 1);
    // Disconnecting an idle API keeps the id it was last given.
    EXPECT_EQ(api->disconnect(), 0);
    connect();
    EXPECT_EQ(api->setFrameCallback(onFrame), 0);
    api->startVideo();
    EXPECT_EQ(api->setFrameCallback(nullptr), 1);
}

TEST_F(ScannerApi, FixedAnswers)
{
    int a = 0, b = 0, c = 0;
    EXPECT_EQ(api->getVersion(a, b, c), 0);
    EXPECT_EQ(std::vector<int>({a, b, c}), std::vector<int>({1, 0, 0}));
    EXPECT_EQ(api->getFrameSize(a, b), 0);
    EXPECT_EQ(std::make_pair(a, b), std::make_pair(640, 480));
    char** names = nullptr;
    int count = 0;
    EXPECT_EQ(api->getDeviceNames(names, count), 0);
    ASSERT_EQ(count, 1);
    EXPECT_STREQ(names[0], "MosaixVantor");
    delete[] names[0];
    delete[] names;
    EXPECT_EQ(api->getDeviceInfo(a), 1); // no link yet
    connect();
    EXPECT_EQ(api->getDeviceInfo(a), 0);
    EXPECT_EQ(a, 77);
    char* id = nullptr;
    api->getHardwareId(id);
    EXPECT_STREQ(id, kAddress);
    delete[] id;
}

struct MemoryCase {
    std::uint32_t offset;
    std::uint32_t length;
    int result;
};

TEST_F(ScannerApi, MemoryWritesStayInsideTheDeviceMemory)
{
    connect();
    std::vector<std::uint8_t> data(0x100001, 0x5A);
    const MemoryCase cases[] = {
        {0x1000, 0xFF000, 0},
        {0x1000, 0xFF001, 1},
        {0x1800, 16, 1},
        {0x100000, 1, 1},
        {0xFFFFF000, 0x2000, 1}, // would wrap around
        {0, 64, 0},
    };
    for (const MemoryCase& c : cases) {
        heard.clear();
        link->clearCalls();
        EXPECT_EQ(api->writeToMemory(c.offset, data.data(), c.length), c.result)
            << c.offset << " " << c.length;
        EXPECT_EQ(link->callsStartingWith("memoryWrite").size(), c.result == 0 ? 1u : 0u);
        // The bounds are checked inside Busy; the state comes back either way.
        EXPECT_EQ(heard.states,
            (Transitions{{EApiState_Connected, EApiState_Busy}, {EApiState_Busy, EApiState_Connected}}));
    }
    heard.clear();
    EXPECT_EQ(api->writeToMemory(0x1000, data.data(), 0), 1);
    EXPECT_EQ(api->writeToMemory(0x1000, nullptr, 4), 1);
    EXPECT_TRUE(heard.states.empty());

    // A failed read marks the buffer.
    link->failing.insert("memoryRead");
    std::uint8_t buffer[4] = {9, 9, 9, 9};
    EXPECT_EQ(api->readFromMemory(0x1000, buffer, 4), 1);
    EXPECT_EQ(buffer[0], 0);
    EXPECT_EQ(state(), EApiState_Connected);
}

TEST_F(ScannerApi, BusyExchangesReturnToStreaming)
{
    connect();
    api->startVideo();
    heard.clear();
    int value = 1;
    EXPECT_EQ(api->readRegister(0, 3, value), 0);
    EXPECT_EQ(value, 30);
    EXPECT_EQ(api->writeRegister(0, 3, 9), 0);
    EXPECT_EQ(heard.states,
        (Transitions{{EApiState_Streaming, EApiState_Busy}, {EApiState_Busy, EApiState_Streaming},
            {EApiState_Streaming, EApiState_Busy}, {EApiState_Busy, EApiState_Streaming}}));
    link->failing.insert("register");
    EXPECT_EQ(api->writeRegister(0, 3, 9), 1);
}

TEST_F(ScannerApi, FirmwareGoesOutInPiecesAndTheNewVersionIsReadBack)
{
    connect();
    std::vector<std::uint8_t> image(1000);
    for (std::size_t i = 0; i < image.size(); ++i)
        image[i] = static_cast<std::uint8_t>(i * 7);
    std::vector<int> progress;
    EXPECT_EQ(
        api->upgradeFirmware(image.data(), image.size(), [&](unsigned char p) { progress.push_back(p); }), 0);
    EXPECT_EQ(progress, (std::vector<int>{0, 40, 80}));
    EXPECT_EQ(link->callsStartingWith("upgrade"),
        (std::vector<std::string>{
            "upgradeStart", "upgradePut 400", "upgradePut 400", "upgradePut 200", "upgradeEnd"}));
    EXPECT_EQ(link->firmware, image);
    int version = 0;
    api->getFirmwareVersion(version);
    EXPECT_EQ(version, link->versionAfterUpgrade);
    EXPECT_EQ(state(), EApiState_Connected);
}

TEST_F(ScannerApi, AVersionUnreadableAfterTheUpgradeKeepsTheLastKnownOne)
{
    connect();
    std::vector<std::uint8_t> image(500, 3);
    testsupport::RecordingLog log;
    link->failing = {"version"};
    EXPECT_EQ(api->upgradeFirmware(image.data(), image.size(), [](unsigned char) {}), 0);
    int version = 0;
    api->getFirmwareVersion(version);
    EXPECT_EQ(version, 427);
    EXPECT_TRUE(log.contains("The firmware version could not be read after the upgrade; keeping 427."));
    EXPECT_EQ(state(), EApiState_Connected);
}

TEST_F(ScannerApi, FirmwareFailuresKeepTheOldVersionAndRestoreTheState)
{
    connect();
    std::vector<std::uint8_t> image(900, 1);
    const auto nothing = [](unsigned char) {};
    const std::pair<const char*, const char*> failures[] = {{"upgradeStart", "firmware_upgrade_start failed"},
        {"upgradePut", "firmware_upgrade_put failed"}, {"upgradeEnd", "firmware_upgrade_end failed"}};
    for (const auto& [failing, message] : failures) {
        testsupport::RecordingLog log;
        link->failing = {failing};
        EXPECT_EQ(api->upgradeFirmware(image.data(), image.size(), nothing), 1) << failing;
        EXPECT_TRUE(log.contains(message)) << failing;
        int version = 0;
        api->getFirmwareVersion(version);
        EXPECT_EQ(version, 427);
        EXPECT_EQ(state(), EApiState_Connected);
    }
    link->failing.clear();
    EXPECT_EQ(api->upgradeFirmware(nullptr, 10, nothing), 1);
    EXPECT_EQ(api->upgradeFirmware(image.data(), 0, nothing), 1);
    // An empty progress function throws at its first use, after the state
    // has been put back.
    EXPECT_THROW(api->upgradeFirmware(image.data(), image.size(), {}), std::bad_function_call);
    EXPECT_EQ(state(), EApiState_Connected);
}

TEST_F(ScannerApi, ButtonBytesAreDecodedInTheDevicesOrder)
{
    connect();
    // The API starts from 0 (everything pressed): 0xFF releases all four.
    api->onButtons(0xFF);
    EXPECT_EQ(heard.buttons, (Transitions{{2, 0}, {8, 0}, {4, 0}, {1, 0}}));
    heard.clear();
    api->onButtons(0xFF);
    EXPECT_TRUE(heard.buttons.empty());
    api->onButtons(0x00);
    EXPECT_EQ(heard.buttons, (Transitions{{2, 1}, {8, 1}, {4, 1}, {1, 1}}));
    heard.clear();
    api->onButtons(0x08); // bits 3 to 6 mean nothing
    EXPECT_TRUE(heard.buttons.empty());
    api->onButtons(0x88);
    EXPECT_EQ(heard.buttons, (Transitions{{1, 0}}));
    EXPECT_EQ(heard.ids.back(), kAddress);
}

// The press that stops a scan comes in a frame; its release may come in no
// frame at all when the video goes off first. After the switch-off the next
// press, in a raw message, is a press, and a late frame of the stopped video
// reports nothing.
TEST_F(ScannerApi, APressAfterTheVideoSwitchOffCountsAgain)
{
    connect();
    ASSERT_EQ(api->setFrameCallback(onFrame), 0);
    std::vector<std::uint8_t> pixels(640 * 480 * 3, 1);
    std::uint8_t side[12] = {0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    ASSERT_EQ(api->startVideo(), 0);
    api->onFrame(pixels.data(), 640, 480, side);
    heard.clear();
    side[0] = 0x7F;
    api->onFrame(pixels.data(), 640, 480, side);
    EXPECT_EQ(heard.buttons, (Transitions{{1, 1}}));
    heard.clear();
    ASSERT_EQ(api->stopVideo(), 0);
    api->onFrame(pixels.data(), 640, 480, side); // still held, late
    EXPECT_TRUE(heard.buttons.empty());
    api->onButtons(0xFF);
    EXPECT_TRUE(heard.buttons.empty()) << "the release was taken with the switch-off";
    api->onButtons(0x7F);
    EXPECT_EQ(heard.buttons, (Transitions{{1, 1}}));
}

TEST_F(ScannerApi, WheelStepsAndSideDataOfAFrame)
{
    connect();
    ASSERT_EQ(api->setFrameCallback(onFrame), 0);
    std::vector<std::uint8_t> pixels(640 * 480 * 3, 1);
    // buttons, wheel, gyro x, laser quality, gyro y, gyro z, laser x, laser y
    std::uint8_t side[12] = {0xFF, 0xFF, 0xC8, 0x7B, 0x34, 0x12, 0x78, 0x56, 0x05, 0x00, 0xFD, 0xFF};
    api->onFrame(pixels.data(), 640, 480, side);
    EXPECT_TRUE(heard.frames.empty()); // video is off
    EXPECT_EQ(heard.wheel, (std::vector<int>{120}));
    side[1] = 0x01;
    api->startVideo();
    api->onFrame(pixels.data(), 640, 480, side);
    EXPECT_EQ(heard.wheel, (std::vector<int>{120, -120}));
    ASSERT_EQ(heard.frames.size(), 1u);
    const velmor::FrameRecord frame = heard.frames[0];
    EXPECT_EQ(frame.byteCount, 640 * 480 * 3);
    EXPECT_EQ(frame.pixels, pixels.data());
    EXPECT_EQ(frame.sensorCount, 2);
    EXPECT_EQ(heard.sensorValues[0], (std::vector<int>{-5, 0xFFFD, 0x7B, 0xC8, 0x1234, 0x5678}));

    // Frame ids count on across frames.
    side[1] = 0;
    api->onFrame(pixels.data(), 640, 480, side);
    ASSERT_EQ(heard.frames.size(), 2u);
    EXPECT_EQ(heard.frames[1].frameId, frame.frameId + 1);

    // ... and across the connections of one API object.
    ASSERT_EQ(api->disconnect(), 0);
    ASSERT_EQ(api->connect(kAddress), 0);
    ASSERT_EQ(api->setFrameCallback(onFrame), 0);
    ASSERT_EQ(api->startVideo(), 0);
    api->onFrame(pixels.data(), 640, 480, side);
    ASSERT_EQ(heard.frames.size(), 3u);
    EXPECT_EQ(heard.frames[2].frameId, frame.frameId + 2);
}

TEST_F(ScannerApi, PictureSmallerThanTheRegionIsNotHandedOn)
{
    connect();
    api->setFrameCallback(onFrame);
    api->setRegion(0, 8, 640, 320);
    api->startVideo();
    std::vector<std::uint8_t> pixels(640 * 240 * 3, 1);
    std::uint8_t side[12] = {0xFF};
    testsupport::RecordingLog log;
    api->onFrame(pixels.data(), 640, 240, side);
    api->onFrame(pixels.data(), 640, 240, side);
    EXPECT_TRUE(heard.frames.empty());
    EXPECT_EQ(log.lines().size(), 1u);
    api->onFrame(pixels.data(), 640, 320, side);
    ASSERT_EQ(heard.frames.size(), 1u);
    EXPECT_EQ(heard.frames[0].byteCount, 640 * 320 * 3);
}

TEST_F(ScannerApi, RawMessagesByFirmware)
{
    connect();
    const std::uint8_t message[3] = {1, 2, 0x7F};
    // The connect above read firmware 427: the last byte is a button byte.
    api->onButtons(0xFF);
    heard.clear();
    api->onRawMessage(message, 3);
    EXPECT_EQ(heard.buttons, (Transitions{{1, 1}}));
    heard.clear();
    api->onRawMessage(message, 0); // nothing to read: ignored
    api->onRawMessage(nullptr, 5);
    EXPECT_TRUE(heard.buttons.empty());

    // Older firmware reports the scan button for any non-empty message.
    link->firmwareVersion = 394;
    api->disconnect();
    api->connect(kAddress);
    heard.clear();
    const std::uint8_t up[1] = {0xFF};
    api->onRawMessage(up, 1);
    api->onRawMessage(up, 0);
    EXPECT_EQ(heard.buttons, (Transitions{{1, 1}}));
}

TEST_F(ScannerApi, RegionIsSentTwiceToOldFirmware)
{
    for (int firmware : {426, -1, 427}) {
        link->firmwareVersion = firmware;
        api->init();
        api->disconnect();
        ASSERT_EQ(api->connect(kAddress), 0);
        link->clearCalls();
        EXPECT_EQ(api->setRegion(0, 12, 640, 320), 0);
        EXPECT_EQ(link->callsStartingWith("roi 0 12 640 320").size(), firmware == 427 ? 1u : 2u) << firmware;
        int x = 0, y = 0, w = 0, h = 0;
        EXPECT_EQ(api->getRegion(x, y, w, h), 1);
        EXPECT_EQ(std::vector<int>({x, y, w, h}), std::vector<int>({0, 0, 640, 320}));
    }
    link->failing.insert("roi");
    EXPECT_EQ(api->setRegion(0, 0, 320, 240), 1);
    int x = 0, y = 0, w = 0, h = 0;
    api->getRegion(x, y, w, h);
    EXPECT_EQ(w, 640);
}

TEST_F(ScannerApi, CameraCommands)
{
    connect();
    EXPECT_EQ(api->setColorGains(44, 20, 30), 0);
    EXPECT_EQ(api->setImageGain(3), 0);
    EXPECT_EQ(api->setExposure(5, 2500), 0);
    EXPECT_EQ(api->setFrameRate(20), 0);
    EXPECT_EQ(api->setBitRate(900), 0);
    EXPECT_EQ(link->calls(),
        (std::vector<std::string>{"register 2 44", "register 3 20", "register 1 30", "register 0 3",
            "sensor 5 2500", "FrameRate 20", "BitRate 900"}));
    int rate = 0;
    api->getFrameRate(rate);
    EXPECT_EQ(rate, 20);
    // All three colour gains go out even when the first fails.
    link->failing.insert("register");
    link->clearCalls();
    EXPECT_EQ(api->setColorGains(1, 2, 3), 1);
    EXPECT_EQ(link->callsStartingWith("register").size(), 3u);
}

TEST_F(ScannerApi, LinkLossIsReportedOnceAndStopsTheStopRequest)
{
    connect();
    api->startVideo();
    link->clearCalls();
    api->onLinkState(0);
    EXPECT_EQ(heard.connectionEvents, (std::vector<int>{1}));
    EXPECT_EQ(heard.ids.back(), kAddress);
    EXPECT_FALSE(api->isLinkReady());
    EXPECT_EQ(state(), EApiState_Streaming); // the HAL decides what follows
    EXPECT_EQ(api->stopVideo(), 0);
    EXPECT_TRUE(link->callsStartingWith("StopAV").empty());

    // A loss while a stop was under way is no news.
    heard.clear();
    api->onLinkState(1);
    EXPECT_TRUE(heard.connectionEvents.empty());
}

TEST_F(ScannerApi, DestructionEndsTheSessionAndDetaches)
{
    connect();
    api->startVideo();
    heard.clear();
    api.reset();
    EXPECT_EQ(heard.states,
        (Transitions{{EApiState_Streaming, EApiState_Connected}, {EApiState_Connected, EApiState_Initialized},
            {EApiState_Initialized, EApiState_Uninitialized}}));
    EXPECT_EQ(link->sessionsEnded, 1);
    EXPECT_FALSE(link->attached);
}

} // namespace
