/*
 * Tests HalVantor without a running scanner: a scripted link keeps a memory that the tests fill,
 * damage or erase, and records the commands sent to it as lines of text. An open reads the device
 * data from that memory or from a cache file, after which the tests look at the commands, the
 * files and the state of the HAL. Frames, button presses and link events are handed straight to
 * the HAL's handlers or to the scanner API, so the tests decide when they come. Memory and cache
 * outlive a HAL, which lets a test open a second one and see what it takes from either.
 */
#include "ScannerTestLink.h"
#include "ScannerTestSupport.h"

#include "HwdataTestSupport.h"
#include "device/hal/HalVantor.h"
#include "device/hwdata/HardwareDataSerializer.h"
#include "device/hwdata/HardwareDataSignature.h"
#include "device/scanner/FirmwareImage.h"
#include "device/scanner/MosaixVantor.h"
#include "foundation/json/Configuration.h"
#include "testsupport/RecordingLog.h"
#include "veneer/ErrorCodes.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <thread>

namespace {

using namespace std::chrono_literals;
using Hal::HalVantor;
namespace fs = std::filesystem;

const char* const kId = "02:51:50:00:00:01";
const char* const kTag = "./desktop/hal/Driver.Vantor.HalVantor";

// A frame as the scanner API hands it over: BGR pixels of 640 x 320 whose
// blue byte tells the column and green byte the row, with one laser and one
// gyroscope reading.
struct TestFrame {
    TestFrame(int width = 640, int height = 320)
        : pixels(static_cast<std::size_t>(width) * height * 3)
    {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 3];
                // Both values wrap at 256, so column 300 reads as 44; tests that look at pixels
                // stay below that.
                p[0] = static_cast<std::uint8_t>(x);
                p[1] = static_cast<std::uint8_t>(y);
                p[2] = 7;
            }
        // The readings and the record point into this object's own arrays. A change to laser or
        // gyro therefore shows in the next handleFrame() without building the record again, and a
        // copy of a TestFrame would still point at the first one's data.
        sensors[0] = {11, 0, laser, 3};
        sensors[1] = {11, 1, gyro, 3};
        record = {11, 0, 0, pixels.data(), width * height * 3, sensors, 2, width, height};
    }
    std::vector<std::uint8_t> pixels;
    int laser[3] = {0, 0, 200};
    int gyro[3] = {0, 0, 0};
    velmor::SensorRecord sensors[2];
    velmor::FrameRecord record;
};

class HalVantorFixture : public hwdatatest::ConfigHome {
protected:
    HalVantorFixture()
        : link(std::make_shared<scannertest::ScriptedLink>())
        , configuration(std::make_shared<core::Configuration>())
    {
        configuration->set("qp_path_dir_hal", halDir().string());
        // Has to come before an open, which reads the memory. A test that wants another record
        // stores it over this one.
        scannertest::storeHardwareData(link->memory, record);
    }

    fs::path halDir() const { return dir.path() / "hal"; }

    std::unique_ptr<HalVantor> makeHal(bool logSensorData = false, bool gray = false)
    {
        // Each HAL gets a new API on the same link, so the memory and the recorded calls carry
        // over while the connection starts afresh. The member keeps the API for tests that raise
        // its events themselves.
        api = std::make_shared<velmor::MosaixVantor>(link);
        return std::make_unique<HalVantor>(0, gray, false, configuration, logSensorData, kId, api);
    }

    // Frames in until the synchroniser has handed one on.
    void feed(HalVantor& hal, TestFrame& frame, int count)
    {
        // The readings change with each frame so that the images carry motion, and they go on from
        // where the last feed() left them. The synchroniser holds frames back, so the number fed
        // is not the number queued.
        for (int i = 0; i < count; ++i) {
            frame.laser[0] -= 3;
            frame.gyro[2] += 1;
            hal.handleFrame(&frame.record);
        }
    }

    testsupport::TempDir dir{"qp-hal-test"};
    scannertest::TestKeysInstalled keys;
    std::shared_ptr<scannertest::ScriptedLink> link;
    std::shared_ptr<core::Configuration> configuration;
    std::shared_ptr<velmor::MosaixVantor> api;
    // What the scanner's memory holds.
    const Utilities::UserData record = scannertest::scannerRecord();
};

TEST_F(HalVantorFixture, OpenReadsTheDeviceOnceAndThenTheCache)
{
    auto hal = makeHal();
    ASSERT_EQ(hal->open(Hal::ProductProfile(), false), 0);
    EXPECT_TRUE(hal->isOpen());
    EXPECT_EQ(hal->getProduct(), 7);
    EXPECT_EQ(hal->getMouseModel(), 4);
    std::string checksum;
    ASSERT_TRUE(configuration->get("hw_data_checksum", checksum));
    ASSERT_EQ(checksum.size(), 8u);
    EXPECT_TRUE(fs::exists(halDir() / (checksum + ".bin")));
    // 4104 is 0x1008, where the record's data begins; its checksum lies just before, in the 4
    // bytes at 4100.
    EXPECT_FALSE(link->callsStartingWith("memoryRead 4104").empty());
    std::shared_ptr<Utilities::UserData> data;
    hal->getUserData(data);
    EXPECT_EQ(*data, record);
    // The first HAL goes before the calls are cleared, so nothing it sends while closing gets into
    // the list for the second open.
    hal.reset();

    link->clearCalls();
    testsupport::RecordingLog log;
    hal = makeHal();
    ASSERT_EQ(hal->open(Hal::ProductProfile(), false), 0);
    EXPECT_TRUE(log.contains("Read HardwareData from file."));
    // Only the checksum was read from the device.
    EXPECT_EQ(link->callsStartingWith("memoryRead"), (std::vector<std::string>{"memoryRead 4100 4"}));
    hal->getUserData(data);
    EXPECT_EQ(*data, record);
}

TEST_F(HalVantorFixture, CorruptCacheFileIsReplacedByTheDevicesData)
{
    auto hal = makeHal();
    std::uint32_t checksum = 0;
    {
        // The checksum is read through the API first, because the bad file must have the very name
        // that the open will look for.
        velmor::MosaixUtilities memory(api, velmor::MosaixUtilities::kWirelessBase);
        api->init();
        api->connect(kId);
        memory.vantorReadBinaryDataChecksum(checksum);
    }
    fs::create_directories(halDir());
    const std::string cache = hal->cachePath(checksum);
    std::ofstream(cache) << "not an archive";
    testsupport::RecordingLog log;
    ASSERT_EQ(hal->open(Hal::ProductProfile(), false), 0);
    EXPECT_TRUE(log.has(
        BaseLogger::ELevel_Warning, kTag, "Error reading HardwareData from file. Try reading from mouse."));
    Utilities::UserData cached;
    // The bad file is not only passed over: the open writes the device's record in its place.
    Utilities::HardwareDataSerializer::loadFromFile(cached, QString::fromStdString(cache));
    EXPECT_EQ(cached, record);
}

// Every scanner met adds its device data: the cache keeps the newest few,
// the one just read among them, and leaves the firmware image alone.
TEST_F(HalVantorFixture, TheCacheKeepsTheDeviceDataOfABoundedNumberOfScanners)
{
    fs::create_directories(halDir());
    // The files are named 00000100 to 00000118 and are 25 hours down to 1 hour old, so a higher
    // number means a newer file.
    for (int i = 0; i < 25; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "%08x.bin", 0x100 + i);
        std::ofstream(halDir() / name) << "another scanner's data";
        fs::last_write_time(halDir() / name, fs::file_time_type::clock::now() - std::chrono::hours(25 - i));
    }
    std::ofstream(halDir() / "quillpad_firmware_10.bin") << "firmware";
    // Older than all the others: if the clean-up went by age alone, this file would be the first
    // to go.
    fs::last_write_time(
        halDir() / "quillpad_firmware_10.bin", fs::file_time_type::clock::now() - std::chrono::hours(99));

    auto hal = makeHal();
    ASSERT_EQ(hal->open(Hal::ProductProfile(), false), 0);
    std::string checksum;
    ASSERT_TRUE(configuration->get("hw_data_checksum", checksum));

    int cached = 0;
    for (const auto& entry : fs::directory_iterator(halDir()))
        cached += entry.path().filename() != "quillpad_firmware_10.bin" ? 1 : 0;
    // The scanner's own file and the seven newest others, 00000112 to 00000118. 00000111 is the
    // next in age and so the newest that goes.
    EXPECT_EQ(cached, 8);
    EXPECT_TRUE(fs::exists(halDir() / (checksum + ".bin")));
    EXPECT_TRUE(fs::exists(halDir() / "00000118.bin")) << "the newest of the others";
    EXPECT_FALSE(fs::exists(halDir() / "00000111.bin"));
    EXPECT_TRUE(fs::exists(halDir() / "quillpad_firmware_10.bin"));
}

TEST_F(HalVantorFixture, TheBuilderMakesAWirelessHal)
{
    Hal::HalFactoryBuilder_Vantor builder(configuration);
    const std::shared_ptr<Hal::HalAbstract> hal = builder.build(false, kId);
    ASSERT_NE(dynamic_cast<HalVantor*>(hal.get()), nullptr);
    // Nothing has been opened yet, so this and the checks below show what a new HAL answers before
    // it has any device data or frames.
    EXPECT_EQ(hal->getMouseModel(), Utilities::EMouseModel_vantor);
    EXPECT_EQ(hal->getProduct(), Utilities::Enums::EProduct_KORA_WIRELESS);
    EXPECT_FALSE(hal->isOpen());
    EXPECT_EQ(hal->rollBack(3), 3);
    EXPECT_EQ(hal->getExtraObject(), nullptr);
    EXPECT_FALSE(hal->getSpeed());
    EXPECT_DOUBLE_EQ(hal->getFrameRate(), 25.0);
}

TEST_F(HalVantorFixture, CacheFileIsNamedByTheChecksumInEightDigits)
{
    auto hal = makeHal();
    // 0x1ABCD has five digits and is filled up with zeros to eight, in lower case.
    EXPECT_EQ(fs::path(hal->cachePath(0x1ABCD)).filename(), "0001abcd.bin");
    EXPECT_EQ(fs::path(hal->cachePath(0x1ABCD)).parent_path(), halDir());
}

TEST_F(HalVantorFixture, WithoutAFolderNothingIsWritten)
{
    // An empty configuration names no folder. It is replaced before makeHal(), which passes it to
    // the constructor.
    configuration = std::make_shared<core::Configuration>();
    const fs::path workingDir = fs::current_path();
    // Made the working directory so that a file written under a relative path would land in the
    // folder checked at the end. The setting holds for the whole process and is put back below.
    fs::current_path(dir.path());
    {
        auto hal = makeHal(true);
        EXPECT_TRUE(hal->cachePath(0x1234).empty());
        ASSERT_EQ(hal->open(Hal::ProductProfile(), false), 0);
        TestFrame frame;
        ASSERT_EQ(hal->startVideo(), 0);
        feed(*hal, frame, 3);
        hal.reset();
        // A second open reads the device again.
        link->clearCalls();
        hal = makeHal();
        ASSERT_EQ(hal->open(Hal::ProductProfile(), false), 0);
        // With no cache to fall back on, the second open has to read the record's data from the
        // device and not just its checksum.
        EXPECT_FALSE(link->callsStartingWith("memoryRead 4104").empty());
    }
    fs::current_path(workingDir);
    // Looked at after both HALs are gone, so a file written while closing would count too. The
    // sensor log was asked for as well and must not appear either.
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

TEST_F(HalVantorFixture, RegionHeightIsRoundedDownToAMultipleOfEight)
{
    Utilities::UserData stored = record;
    // The corners give a height of 329 - 4 = 325, which is rounded down to 40 * 8 = 320. The width
    // of 328 - 8 = 320 stays.
    stored.roiParams().setRoi(8, 4, 328, 329);
    scannertest::storeHardwareData(link->memory, stored);
    auto hal = makeHal();
    ASSERT_EQ(hal->open(Hal::ProductProfile(), false), 0);
    EXPECT_EQ(hal->roi().height(), 320);
    EXPECT_EQ(hal->roi().width(), 320);
}

TEST_F(HalVantorFixture, RegionOutsideTheSensorIsRefused)
{
    // In turn: a right edge beyond the 640 columns, a left edge below 0, a width of 0, and a
    // height of 4, which is less than one step of eight.
    for (const auto& corners : {std::vector<int>{0, 0, 700, 320}, std::vector<int>{-8, 0, 640, 320},
             std::vector<int>{100, 0, 100, 320}, std::vector<int>{0, 40, 640, 44}}) {
        Utilities::UserData stored = record;
        stored.roiParams().setRoi(corners[0], corners[1], corners[2], corners[3]);
        scannertest::storeHardwareData(link->memory, stored);
        auto hal = makeHal();
        EXPECT_EQ(hal->open(Hal::ProductProfile(), false), 3001) << corners[2];
        EXPECT_FALSE(hal->isOpen());
    }
}

TEST_F(HalVantorFixture, FramesAreCutToTheRegionAndQueued)
{
    Utilities::UserData stored = record;
    stored.roiParams().setRoi(8, 4, 328, 324);
    scannertest::storeHardwareData(link->memory, stored);
    auto hal = makeHal();
    ASSERT_EQ(hal->open(Hal::ProductProfile(), false), 0);
    ASSERT_EQ(hal->startVideo(), 0);
    // Larger than the region on all sides, so that the cut has to find the right place in both
    // directions.
    TestFrame frame(640, 480);
    feed(*hal, frame, 4);
    ASSERT_GE(hal->queuedImages(), 1u);

    Hal::ImageSlot image;
    ASSERT_EQ(hal->getFrontImage(image, false, true), pb_utilities::ErrorCodes::HAL_FIRST_IMAGE_DELIVERED);
    ASSERT_TRUE(image);
    const Utilities::Types::Basic::ImageWithTransform& placed = image->getImage();
    ASSERT_EQ(placed.image().width(), 320);
    ASSERT_EQ(placed.image().height(), 320);
    ASSERT_EQ(placed.image().channels(), 4);
    // Row r starts at the frame's pixel (8, 4 + r); alpha is 255.
    const std::uint8_t* row = placed.image().data() + 10 * placed.image().bytesPerLine();
    // Row 10 of the image begins at column 8 and row 4 + 10 = 14 of the frame, which are its blue
    // and green bytes.
    EXPECT_EQ(row[0], 8);
    EXPECT_EQ(row[1], 14);
    EXPECT_EQ(row[2], 7);
    EXPECT_EQ(row[3], 255);
    EXPECT_EQ(image->pose(), Utilities::Types::Basic::CovPose());

    ASSERT_EQ(hal->getFrontImage(image, false, false), 0);
    ASSERT_TRUE(image);
    // From the second image on, the pose tells the motion since the one before, here from the
    // readings that feed() changed.
    EXPECT_NE(image->pose().pose.x, 0.0);
    // Nothing waiting: no image, no wait.
    while (hal->queuedImages() > 0)
        hal->getFrontImage(image, false, false);
    // The slot still holds the last image at this point, so the call has to clear it and not
    // merely leave it alone.
    EXPECT_EQ(hal->getFrontImage(image, false, false), 0);
    EXPECT_FALSE(image);
}

TEST_F(HalVantorFixture, GrayFramesAndFramesThatDoNotHoldTheRegion)
{
    auto hal = makeHal(false, true);
    ASSERT_EQ(hal->open(Hal::ProductProfile(), false), 0);
    ASSERT_EQ(hal->startVideo(), 0);
    // 240 rows cannot hold a region 320 high, so each of these frames is refused with an error and
    // none is queued.
    TestFrame small(640, 240);
    testsupport::RecordingLog log;
    feed(*hal, small, 4);
    EXPECT_EQ(hal->queuedImages(), 0u);
    EXPECT_TRUE(log.has(BaseLogger::ELevel_Error, kTag, "do not hold the region"));
    TestFrame frame;
    feed(*hal, frame, 4);
    Hal::ImageSlot image;
    // The refused frames do not count as the first image: the code for it comes with the first
    // frame that fits.
    ASSERT_EQ(hal->getFrontImage(image, false, true), pb_utilities::ErrorCodes::HAL_FIRST_IMAGE_DELIVERED);
    EXPECT_EQ(image->getImage().image().channels(), 1);
    EXPECT_EQ(image->getImage().image().height(), 320);
}

TEST_F(HalVantorFixture, SensorLogLines)
{
    auto hal = makeHal(true);
    ASSERT_EQ(hal->open(Hal::ProductProfile(), false), 0);
    ASSERT_EQ(hal->startVideo(), 0);
    TestFrame frame;
    frame.laser[0] = 5;
    frame.laser[1] = -3;
    frame.laser[2] = 200;
    frame.gyro[0] = 255;
    frame.gyro[1] = 7;
    frame.gyro[2] = -2;
    hal->handleFrame(&frame.record);
    // A record with one reading leaves the gyroscope's fields 0.
    frame.record.sensorCount = 1;
    // The laser array still holds 200 in its third place, but the count says that only two values
    // are valid, so the log must show 0 there.
    frame.sensors[0].valueCount = 2;
    hal->handleFrame(&frame.record);
    // The HAL is destroyed before the file is read, so that what it has written is complete on
    // disk.
    hal.reset();
    std::ifstream file(halDir() / "sensor.txt");
    std::string first, second;
    std::getline(file, first);
    std::getline(file, second);
    std::istringstream a(first), b(second);
    std::vector<long long> v(10), w(10);
    for (auto& x : v)
        a >> x;
    for (auto& x : w)
        b >> x;
    // Each reading gives its three values and then its time, here 11: the laser first, the
    // gyroscope after it. The values are logged as they came, signs included.
    EXPECT_EQ(std::vector<long long>(v.begin(), v.begin() + 8),
        (std::vector<long long>{5, -3, 200, 11, 255, 7, -2, 11}));
    // This field differs from run to run, so only a lower limit can be checked.
    EXPECT_GT(v[8], 1600000000000LL);
    EXPECT_EQ(v[9], 0);
    EXPECT_EQ(
        std::vector<long long>(w.begin(), w.begin() + 8), (std::vector<long long>{5, -3, 0, 11, 0, 0, 0, 0}));
}

TEST_F(HalVantorFixture, StopDuringTheFirstImageWaitReturnsPromptly)
{
    auto hal = makeHal();
    ASSERT_EQ(hal->open(Hal::ProductProfile(), false), 0);
    ASSERT_EQ(hal->startVideo(), 0);
    // No frame is fed, so the call has nothing to return and waits. The future is destroyed before
    // hal, which its task uses, and waits for the task to end.
    auto waiting = std::async(std::launch::async, [&] {
        Hal::ImageSlot image;
        return hal->getFrontImage(image, false, true);
    });
    // Gives the task time to get into its wait, so that the stop meets a call already waiting.
    std::this_thread::sleep_for(150ms);
    hal->requestStop();
    ASSERT_EQ(waiting.wait_for(2s), std::future_status::ready);
    EXPECT_EQ(waiting.get(), pb_utilities::ErrorCodes::HAL_STOP_REQUESTED);
}

TEST_F(HalVantorFixture, FailedVideoStartLeavesTheHalNotRunning)
{
    auto hal = makeHal();
    ASSERT_EQ(hal->open(Hal::ProductProfile(), false), 0);
    link->videoAccepted = false;
    EXPECT_EQ(hal->startVideo(), 3011);
    // Set to true beforehand so that the check fails if isRunning() does not write its answer.
    bool running = true;
    hal->isRunning(running);
    EXPECT_FALSE(running);
    link->videoAccepted = true;
    // A refused start leaves nothing behind that would stand in the way of another try on the same
    // HAL.
    EXPECT_EQ(hal->startVideo(), 0);
    hal->isRunning(running);
    EXPECT_TRUE(running);
    hal->stopVideo(false);
    hal->isRunning(running);
    EXPECT_FALSE(running);
}

TEST_F(HalVantorFixture, CalibrationModeWithoutAProfileHasNoSensorAndSaysSo)
{
    // Eight bytes of 0xFF where the block begins make the scanner look erased, as the checks after
    // cleanHardwareData() also show.
    std::fill(link->memory.begin() + 0x1000, link->memory.begin() + 0x1008, 0xFF);
    {
        auto hal = makeHal();
        // An erased block is a plain failure.
        EXPECT_EQ(hal->open(Hal::ProductProfile(), false), 2006);
        EXPECT_FALSE(hal->isOpen());
    }
    auto hal = makeHal();
    // In calibration mode the same result comes back, but the HAL stays open so that data can
    // still be written to the scanner; a caller must therefore ask isOpen() and not go by the
    // result alone.
    EXPECT_EQ(hal->open(Hal::ProductProfile(), true), 2006);
    EXPECT_TRUE(hal->isOpen());
    EXPECT_EQ(hal->sensor(), nullptr);
    // Without a record there is no region and no sensor to work with, so streaming calls return
    // 3000 at once, even the one that would wait for an image.
    EXPECT_EQ(hal->startVideo(), 3000);
    Hal::ImageSlot image;
    EXPECT_EQ(hal->getFrontImage(image, false, true), 3000);
    EXPECT_FALSE(image);
    // There is no sensor to take the pose; the call only has to return.
    hal->addTrackedPose(Hal::TrackedPose());
}

TEST_F(HalVantorFixture, CalibrationModeWithAProfileSendsTheProfilesSettings)
{
    std::fill(link->memory.begin() + 0x1000, link->memory.begin() + 0x1008, 0xFF);
    auto hal = makeHal();
    // With a product named, the built-in profile takes the place of the missing record, so the
    // same erased scanner now opens with result 0.
    ASSERT_EQ(hal->open(Hal::ProductProfile(Utilities::Enums::EProduct_KORA_WIRELESS), true), 0);
    EXPECT_NE(hal->sensor(), nullptr);
    EXPECT_EQ(hal->roi().height(), 320);
    // The built-in profile: exposure 270 us, y base offset 105.
    EXPECT_FALSE(link->callsStartingWith("sensor 5 270").empty());
    EXPECT_FALSE(link->callsStartingWith("roi 0 105 640 320").empty());
    std::shared_ptr<Utilities::UserData> data;
    hal->getUserData(data);
    // The scanner holds no record, so these values can only come from the profile.
    EXPECT_EQ(data->infoParams().product(), 7);
    EXPECT_EQ(data->colorParams().exposureTimeUs(), 270);
}

TEST_F(HalVantorFixture, CameraSettersSendOnlyChanges)
{
    auto hal = makeHal();
    // Connected through the API without opening the HAL, so no settings of the record are sent and
    // the setters compare with the HAL's start values.
    api->init();
    api->connect(kId);
    link->clearCalls();
    EXPECT_EQ(hal->setExposureTime(0.0f), 0); // equals the start value
    EXPECT_EQ(hal->setExposureTime(2.5f), 0);
    EXPECT_EQ(hal->setExposureTime(2.5f), 0);
    EXPECT_EQ(hal->setColorGain(300, 20, 30), 0);
    EXPECT_EQ(hal->setGreenGain(20), 0);
    EXPECT_EQ(hal->setBlueGain(31), 0);
    EXPECT_EQ(hal->setImageGain(2.7), 0);
    EXPECT_EQ(hal->setImageGain(2.7), 0);
    // An exposure of 2.5 goes out as 2500. The gain of 300 becomes 44, its low byte. Green 20 is
    // no change and sends nothing, while blue 31 sends all three gains again. The image gain of
    // 2.7 goes out as 2, once.
    EXPECT_EQ(link->calls(),
        (std::vector<std::string>{"sensor 5 2500", "register 2 44", "register 3 20", "register 1 30",
            "register 2 44", "register 3 20", "register 1 31", "register 0 2"}));
    link->failing.insert("sensor");
    EXPECT_EQ(hal->setExposureTime(3.0f), 2005);
    link->clearCalls();
    EXPECT_EQ(hal->setExposureTime(3.0f), 0); // kept before it was sent
    EXPECT_TRUE(link->calls().empty());
}

TEST_F(HalVantorFixture, ButtonsAndLinkLossReachTheEnginesHandlers)
{
    auto hal = makeHal();
    ASSERT_EQ(hal->open(Hal::ProductProfile(), false), 0);
    testsupport::RecordingLog log;
    // Before the engine has registered its handlers, an event is dropped with a warning and does
    // not wait for them.
    hal->handleButton(kId, 1, 1);
    EXPECT_TRUE(
        log.has(BaseLogger::ELevel_Warning, kTag, "Button event callback ignored, no functor bound yet"));
    hal->handleConnectionEvent(kId, 1);
    EXPECT_TRUE(log.has(
        BaseLogger::ELevel_Warning, kTag, "Connection changed event callback ignored, no functor bound yet"));

    std::vector<std::pair<int, int>> buttons;
    std::vector<std::pair<std::string, int>> events;
    hal->registerButtonCallback(
        [&](const char*, velmor::EButton b, velmor::EButtonState s) { buttons.emplace_back(b, s); });
    hal->registerConnectionCallback(
        [&](const std::string& id, velmor::EConnectionEvent e) { events.emplace_back(id, e); });
    hal->handleButton(kId, 2, 1); // not the scan button: only logged
    hal->handleButton(kId, 1, 3);
    EXPECT_TRUE(log.has(BaseLogger::ELevel_Warning, kTag, "Undefined button: btnStatus =  3"));
    hal->handleButton(kId, 1, 1);
    hal->handleButton(kId, 1, 0);
    hal->handleConnectionEvent(kId, 1);
    // Of the four button calls, only the press and the release of the scan button reach the
    // handler: neither the other button nor the undefined state 3 does.
    EXPECT_EQ(buttons, (std::vector<std::pair<int, int>>{{1, 1}, {1, 0}}));
    EXPECT_EQ(events, (std::vector<std::pair<std::string, int>>{{kId, 1}}));

    // The scanner API's events reach the HAL that opened it: the scan
    // button cleared (down; the open left the video off, after which the
    // buttons read as released), set (up), cleared again, then the link lost.
    buttons.clear();
    events.clear();
    // 0x7F and 0xFF differ only in the top bit, which stands for the scan button and is clear
    // while the button is held.
    api->onButtons(0x7F);
    api->onButtons(0xFF);
    api->onButtons(0x7F);
    api->onLinkState(0);
    // The button is still down when the link is lost, and no release is made up for it.
    EXPECT_EQ(buttons, (std::vector<std::pair<int, int>>{{1, 1}, {1, 0}, {1, 1}}));
    EXPECT_EQ(events, (std::vector<std::pair<std::string, int>>{{kId, 1}}));

    // A HAL gone is no one's to call, though the API lives on.
    hal.reset();
    // After the press above this would be a release, so a HAL still registered would add a fourth
    // entry, and the lost link below a second event.
    api->onButtons(0xFF);
    api->onLinkState(0);
    EXPECT_EQ(buttons.size(), 3u);
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(HalVantorFixture, WritingHardwareDataGivesAnErasedScannerItsSerial)
{
    auto hal = makeHal();
    ASSERT_EQ(hal->open(Hal::ProductProfile(), false), 0);
    QString serial;
    ASSERT_EQ(hal->getSerialNumberAsHex(serial, false), 0);
    EXPECT_TRUE(serial.startsWith("ffffffffffffffffffff"));
    // The serial is 64 bytes, two hex digits each; in erased memory it reads as all f.
    EXPECT_EQ(serial.size(), 128);

    Utilities::UserData changed = record;
    changed.colorParams().setExposureTimeUs(3100);
    // From here on, record is this pointer and hides the fixture's member, which changed was
    // copied from.
    const auto record = std::make_shared<Utilities::UserData>(changed);
    ASSERT_EQ(hal->ovtWriteHardwareData(record, false), 0);
    EXPECT_TRUE(hal->isOpen());
    // The new serial begins with the SHA-1 of the serialised record: 20 bytes or 40 hex digits,
    // which is why the checks below compare the first 40.
    const QByteArray digest = sha1Digest(Utilities::HardwareDataSerializer::toString(changed));
    ASSERT_EQ(hal->getSerialNumberAsHex(serial, false), 0);
    EXPECT_TRUE(serial.startsWith(QString::fromLatin1(digest.toHex())));
    std::shared_ptr<Utilities::UserData> data;
    hal->getUserData(data);
    // The HAL goes on with the record it has just written, without being opened again by the
    // caller.
    EXPECT_EQ(data->colorParams().exposureTimeUs(), 3100);

    // A scanner with a serial keeps it unless a new one is asked for.
    changed.colorParams().setExposureTimeUs(3200);
    ASSERT_EQ(hal->ovtWriteHardwareData(std::make_shared<Utilities::UserData>(changed), false), 0);
    QString kept;
    hal->getSerialNumberAsHex(kept, false);
    EXPECT_EQ(kept.left(40), serial.left(40));
    ASSERT_EQ(hal->ovtWriteHardwareData(std::make_shared<Utilities::UserData>(changed), true), 0);
    hal->getSerialNumberAsHex(kept, false);
    // The new serial is made from the changed record, whose exposure of 3200 gives a digest other
    // than that for 3100.
    EXPECT_NE(kept.left(40), serial.left(40));

    // Cleaning only the block keeps the serial.
    ASSERT_EQ(hal->cleanHardwareData(false), 0);
    QString after;
    hal->getSerialNumberAsHex(after, false);
    EXPECT_EQ(after, kept);
    // Only the block is gone: its first eight bytes read as erased while the serial, stored
    // elsewhere, is whole.
    EXPECT_EQ(std::vector<std::uint8_t>(link->memory.begin() + 0x1000, link->memory.begin() + 0x1008),
        std::vector<std::uint8_t>(8, 0xFF));
    // With true the serial is erased along with the block.
    ASSERT_EQ(hal->cleanHardwareData(true), 0);
    hal->getSerialNumberAsHex(after, false);
    EXPECT_TRUE(after.startsWith("ffffffffffffffffffff"));
}

TEST_F(HalVantorFixture, FirmwareFilesAreCheckedBeforeAnythingIsSent)
{
    auto hal = makeHal();
    ASSERT_EQ(hal->open(Hal::ProductProfile(), false), 0);
    // Writes a file of the given size with a repeating pattern and returns its path. The content
    // does not matter to the size checks.
    const auto write = [&](const std::string& name, std::size_t size) {
        const fs::path path = dir.path() / name;
        std::vector<char> bytes(size);
        for (std::size_t i = 0; i < size; ++i)
            bytes[i] = static_cast<char>(i * 31);
        std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(size));
        return path.string();
    };
    const auto nothing = [](unsigned char) {};
    link->clearCalls();
    {
        testsupport::RecordingLog log;
        EXPECT_EQ(hal->updateFirmware((dir.path() / "missing.bin").string(), nothing), 2000);
        // A missing file is refused without a word in the log; the caller has only the result to
        // go by.
        EXPECT_TRUE(log.messages().empty());
    }
    EXPECT_EQ(hal->updateFirmware(dir.path().string(), nothing), 2000);
    EXPECT_EQ(hal->updateFirmware(write("tiny.bin", 10), nothing), 2000);
    // One byte over the largest size allowed.
    EXPECT_EQ(hal->updateFirmware(write("huge.bin", velmor::FirmwareImage::kMaximumSize + 1), nothing), 2000);
    const std::string good = write("good.bin", 4000);
    // The size is right and the digest has the length of a SHA-256 in hex, but it is not that of
    // this file.
    EXPECT_EQ(hal->updateFirmware(good, nothing, std::string(64, '0')), 2000);
    // None of the refused files may have reached the scanner, not even with the command that
    // begins an upgrade.
    EXPECT_TRUE(link->callsStartingWith("upgrade").empty());

    std::ifstream in(good, std::ios::binary);
    // The extra parentheses around the first iterator make this the definition of a variable;
    // without them it would declare a function.
    const std::vector<std::uint8_t> bytes(
        (std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<int> progress;
    EXPECT_EQ(hal->updateFirmware(
                  good, [&](unsigned char p) { progress.push_back(p); },
                  velmor::sha256Hex(bytes.data(), bytes.size())),
        0);
    EXPECT_EQ(progress.size(), 10u);
    // The scanner must have received the file byte for byte, in order and with nothing added at
    // the end.
    EXPECT_EQ(link->firmware, bytes);
    EXPECT_EQ(hal->getFirmwareVersion(), link->versionAfterUpgrade);
}

} // namespace
