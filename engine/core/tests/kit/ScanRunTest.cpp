/*
 * Checks what a scan makes the core do and what the listener gets when it ends. A test connects,
 * starts with a resolution index, scripts the core's answers such as the baked image or a failing
 * result, and then sends a stop or a shutdown. The core's transcript shows the order of the calls,
 * and the listener's reports show the outcome. Events are processed in the test's own thread, so
 * the results can be compared right after the stop.
 */
#include "KitFixture.h"

#include "foundation/frame/ImagePool.h"
#include "foundation/json/Configuration.h"
#include "testsupport/RecordingLog.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <opencv2/core.hpp>

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

namespace kittest {
namespace {

using namespace velmor;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;
using Reports = std::vector<std::string>;

// Keeps a copy of the last image handed over.
class ImageKeepingListener : public RecordingListener {
public:
    void scanReady(const Image& image) override
    {
        // The base class still writes the report, which the tests compare along with the kept
        // image.
        RecordingListener::scanReady(image);
        kept = image;
    }
    Image kept;
};

class ScanRunTest : public KitFixture {
protected:
    // The log folder is set first because a stop saves the recording there: it comes back as
    // "saveToDisk /var/quillpad/logs false". Reports and core calls made while connecting are
    // dropped.
    void connectWith(const QuillpadConfig& config)
    {
        data->configuration->set("qp_path_dir_log", "/var/quillpad/logs");
        process(EvInitialize(config));
        process(EvConnectToDevice("00:11:22:33:44:55"));
        takeReports();
        core->runCalls.clear();
    }

    // Takes the index of a resolution and not the dots per inch: 1 stands for 400, 2 for 300, 3
    // for 200 and 4 for 100.
    void startWith(int resolution)
    {
        ScanSettings settings;
        settings.resolution = resolution;
        process(EvStartScan(settings, false));
    }

    testsupport::RecordingLog log;
};

TEST_F(ScanRunTest, TheResolutionIndexSetsTheCore)
{
    // Indexes 0 and 5 lie just outside the range 1 to 4. They pass a factor of 0 and a resolution
    // of -1 to the core, and the scan starts all the same.
    const std::vector<std::pair<int, std::vector<std::string>>> cases = {
        {1, {"setLiveSubsamplingFactor 1 400", "setResolution 400"}},
        {2, {"setLiveSubsamplingFactor 1.5625 300", "setResolution 300"}},
        {3, {"setLiveSubsamplingFactor 2.36 200", "setResolution 200"}},
        {4, {"setLiveSubsamplingFactor 4 100", "setResolution 100"}},
        {0, {"setLiveSubsamplingFactor 0 -1", "setResolution -1"}},
        {5, {"setLiveSubsamplingFactor 0 -1", "setResolution -1"}},
    };
    for (const auto& [index, calls] : cases) {
        SCOPED_TRACE(index);
        // A machine takes EvInitialize once, so each round needs a new one before it connects.
        rebuild();
        connectWith(configWithListener());
        startWith(index);
        EXPECT_EQ(core->runCalls.entries(), calls);
        EXPECT_EQ(takeReports(), Reports({"core 6", "core 7"}));
        EXPECT_TRUE(data->scanning);
    }
}

TEST_F(ScanRunTest, AReplayPlaysOnlyAfterASuccessfulStart)
{
    QuillpadConfig config = configWithListener();
    config.replay = true;
    // The failing result has to stay last, because the checks after the loop look at the reports
    // and the state of the final round.
    for (const int startResult : {0, 4006}) {
        SCOPED_TRACE(startResult);
        rebuild();
        data->configuration->set("qp_path_dir_debug", "/data/recordings/one");
        core->startResult = startResult;
        connectWith(config);
        startWith(2);
        const std::vector<std::string> calls = core->runCalls.entries();
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "play"), startResult == 0 ? 1 : 0);
    }
    // The failed start: the posted stop completes the scan and reports the failure.
    EXPECT_EQ(takeReports(), Reports({"core 7", "event 102", "core 5", "error 2"}));
    EXPECT_EQ(activeState(), "velmor::EngineIdle");
}

TEST_F(ScanRunTest, AStopHandsTheBakedImageToTheListener)
{
    ImageKeepingListener keeping;
    QuillpadConfig config = configWithListener();
    config.listener = &keeping;
    connectWith(config);
    startWith(2);

    // Two rows of three columns: the report names the width first, hence "scan 3x2". The 24 bytes
    // run from 1 to 24.
    cv::Mat baked(2, 3, CV_8UC4);
    for (int i = 0; i < 2 * 3 * 4; ++i)
        baked.data[i] = static_cast<std::uint8_t>(i + 1);
    core->bakedImage = std::make_shared<cv::Mat>(baked);
    core->selection = Rect{0, 0, 4, 3};
    core->rotation = 12.5F;
    keeping.reports.clear();
    core->runCalls.clear();
    process(EvStopScan());

    // With an image there is no "event 102"; the page is handed over before the state goes back to
    // "core 5". The 300 comes from index 2.
    EXPECT_EQ(keeping.all(), Reports({"scan 3x2 dpi 300", "core 5"}));
    EXPECT_THAT(core->runCalls.entries(),
        // The page is baked from the registration's last word.
        ElementsAre("finalize", "saveToDisk /var/quillpad/logs false", "reset false", "bake", "reset true"));
    ASSERT_EQ(keeping.kept.getSize(), 2U * 3U * 4U);
    EXPECT_TRUE(std::equal(baked.data, baked.data + 24, keeping.kept.getData()));
    EXPECT_EQ(keeping.kept.getSelection(), (Rect{0, 0, 4, 3}));
    EXPECT_FLOAT_EQ(keeping.kept.getRotation(), 12.5F);
    EXPECT_FALSE(data->scanning);
    data.reset(); // it reports to the listener as it goes
}

TEST_F(ScanRunTest, ARecordedScanIsBakedWhileItsRecordingIsWrittenAndHandedOverOnceItIs)
{
    // The listener writes down on the core's transcript when the page comes.
    class TellingListener : public RecordingListener {
    public:
        explicit TellingListener(Transcript& transcript)
            : m_transcript(transcript)
        {
        }
        void scanReady(const Image& image) override
        {
            RecordingListener::scanReady(image);
            m_transcript.add("scanReady");
        }

    private:
        Transcript& m_transcript;
    };
    // The listener keeps a reference to this core's transcript, so the core must not be replaced
    // while it is in use.
    TellingListener telling(core->runCalls);
    QuillpadConfig config = configWithListener();
    config.listener = &telling;
    connectWith(config);
    startWith(2);
    core->bakedImage = std::make_shared<cv::Mat>(2, 3, CV_8UC4, cv::Scalar(1, 2, 3, 255));
    core->recording = true;
    // The writing lasts until the page is baked: a stop that wrote the
    // recording first would wait here in vain.
    std::atomic<bool> bakedMeanwhile{false};
    // Saving blocks until "bake" appears in the transcript, and that can happen only if the baking
    // goes on in another thread. If the two ran one after the other, the wait would run out and
    // the flag would stay false.
    core->whileSaving = [&] { bakedMeanwhile = core->runCalls.waitFor("bake"); };
    core->runCalls.clear();
    process(EvStopScan());

    EXPECT_TRUE(bakedMeanwhile);
    const std::vector<std::string> calls = core->runCalls.entries();
    // Gives the position of a call in the copied transcript, so comparing two positions compares
    // their order in time.
    const auto at = [&](const std::string& call) { return std::find(calls.begin(), calls.end(), call); };
    ASSERT_NE(at("scanReady"), calls.end());
    EXPECT_LT(at("finalize"), at("saveToDisk /var/quillpad/logs false"));
    // The recorded frames go with the reset, once they are written; the page
    // follows.
    EXPECT_LT(at("saved"), at("reset false"));
    EXPECT_LT(at("reset false"), at("reset true"));
    EXPECT_LT(at("reset true"), at("scanReady"));
    data.reset(); // it reports to the listener as it goes
}

TEST_F(ScanRunTest, AStopGivesTheIdleFrameImagesBack)
{
    // Frame images the scan used wait idle in the pool until it is over;
    // then they go, the scan baked or empty.
    for (const bool baked : {true, false}) {
        SCOPED_TRACE(baked ? "baked" : "empty");
        rebuild();
        connectWith(configWithListener());
        startWith(2);
        core->bakedImage
            = baked ? std::make_shared<cv::Mat>(1, 1, CV_8UC4, cv::Scalar(9, 9, 9, 255)) : nullptr;
        // The three widths 64, 65 and 66 differ, so one idle image cannot serve the next request
        // and at least three pile up.
        for (int i = 0; i < 3; ++i)
            Utilities::ImagePool::instance().getImage(64 + i, 48, IPL_DEPTH_8U, 4); // back at once
        ASSERT_GE(Utilities::ImagePool::instance().imageCount(), 3U);
        process(EvStopScan());
        EXPECT_EQ(Utilities::ImagePool::instance().imageCount(), 0U);
    }
}

TEST_F(ScanRunTest, AStopWithoutAUsableImageReportsAnEmptyScan)
{
    struct Case {
        const char* name;
        std::shared_ptr<const cv::Mat> baked;
    };
    // Each row is a bake that cannot be handed over: a null pointer, a matrix without data, and
    // one with three channels where four are needed.
    const std::vector<Case> cases = {
        {"nothing baked", nullptr},
        {"empty bake", std::make_shared<cv::Mat>()},
        {"three channels", std::make_shared<cv::Mat>(2, 2, CV_8UC3, cv::Scalar(1, 2, 3))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rebuild();
        connectWith(configWithListener());
        startWith(2);
        core->bakedImage = c.baked;
        takeReports();
        process(EvStopScan());
        // "event 102" takes the place of the scan report, and the run still ends in "core 5" with
        // the core reset.
        EXPECT_EQ(takeReports(), Reports({"event 102", "core 5"}));
        EXPECT_THAT(core->runCalls.entries(), Contains("reset true"));
    }
}

TEST_F(ScanRunTest, FailuresOfStopAndSaveDoNotKeepTheScanBack)
{
    connectWith(configWithListener());
    startWith(1);
    // Both calls fail, yet the page is baked and delivered; the two failures show up in the log
    // alone.
    core->stopResult = 4006;
    core->saveResult = 4000;
    core->bakedImage = std::make_shared<cv::Mat>(1, 1, CV_8UC4, cv::Scalar(9, 9, 9, 255));
    takeReports();
    process(EvStopScan());
    EXPECT_EQ(takeReports(), Reports({"scan 1x1 dpi 400", "core 5"}));
    EXPECT_TRUE(log.has(BaseLogger::ELevel_Error, kMachineLogTag, "Could not stop engine."));
    EXPECT_TRUE(log.has(BaseLogger::ELevel_Error, kMachineLogTag, "Failed to save recorded data."));
}

TEST_F(ScanRunTest, AShutdownDuringAScanCompletesItFirst)
{
    connectWith(configWithListener());
    startWith(2);
    core->bakedImage = std::make_shared<cv::Mat>(2, 2, CV_8UC4, cv::Scalar(0));
    takeReports();
    process(EvShutdown());
    // The scan is finished with its page first, then the device is disconnected and the engine
    // shut down, so a shutdown does not lose the page.
    EXPECT_EQ(takeReports(), Reports({"scan 2x2 dpi 300", "core 5", "core 3", "core 1"}));
    EXPECT_THAT(log.errors(), Not(Contains("Could not stop engine.")));
}

} // namespace
} // namespace kittest
