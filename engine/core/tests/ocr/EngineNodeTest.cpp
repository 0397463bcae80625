/*
 * Feeds pictures to the OCR node through a recording engine and checks what the engine is shown
 * and what the node answers. A picture is made gray, smoothed and, when asked for, binarised
 * before recognition. An unusable picture or a failing step still answers with one empty text, so
 * a caller is not left waiting. Tests that call process() themselves can compare at once; the last
 * one runs the node on its own thread and needs a gate and a lock to fix the order.
 */
#include "RecordingEngine.h"

#include "testsupport/RecordingLog.h"
#include "testsupport/TempDir.h"

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <gtest/gtest.h>

#include <filesystem>

using ocrtest::RecordingEngine;

namespace {

// A picture with structure, so smoothing and conversions show.
cv::Mat pictureOf(int type, int rows = 24, int cols = 32)
{
    cv::Mat picture(rows, cols, type);
    // The values are random, so expected pictures are computed from the picture itself and not
    // from stored numbers.
    cv::randu(picture, cv::Scalar::all(0), cv::Scalar::all(255));
    return picture;
}

// Copies of a cv::Mat share their pixels, so a test that keeps its picture and compares after the
// step also relies on the node leaving its input unchanged.
ocr::OcrQualityTaskPtr taskOver(cv::Mat picture, std::int32_t resolution = 300)
{
    ocr::OcrQualityTaskPtr task(new ocr::OcrQualityTask());
    task->image = ocr::ImagePtr(new ocr::ImageClone(std::move(picture)));
    task->resolution = resolution;
    return task;
}

cv::Mat smoothed(const cv::Mat& gray)
{
    cv::Mat result;
    // Comparisons are exact, so these filter values have to stay equal to the node's own.
    cv::bilateralFilter(gray, result, 9, 40.0, 10.0);
    return result;
}

bool same(const cv::Mat& a, const cv::Mat& b)
{
    // Size and type are compared first because cv::norm() throws when they differ. A largest
    // difference of zero means that all pixels match.
    return a.size() == b.size() && a.type() == b.type() && cv::norm(a, b, cv::NORM_INF) == 0.0;
}

class EngineNodeTest : public ::testing::Test {
public:
    EngineNodeTest()
    {
        engine.textReady.connect([this](std::string text) { texts.push_back(std::move(text)); });
    }

    // Queues without waking the node, then runs one step on this thread.
    void step(const ocr::OcrQualityTaskPtr& task)
    {
        engine.input1().push(task);
        engine.process();
    }

    RecordingEngine engine;
    std::vector<std::string> texts;
};

} // namespace

TEST_F(EngineNodeTest, UnusablePicturesAnswerOneEmptyTextWithoutRecognition)
{
    struct Case {
        const char* name;
        ocr::OcrQualityTaskPtr task;
    };
    ocr::OcrQualityTaskPtr withoutImage(new ocr::OcrQualityTask());
    // The 16-bit picture has one channel, like a gray one, so its case shows that the channel
    // count alone does not make a picture usable.
    const Case cases[] = {
        {"no task", ocr::OcrQualityTaskPtr()},
        {"no image", withoutImage},
        {"no pixels", taskOver(cv::Mat())},
        {"no rows", taskOver(cv::Mat(0, 5, CV_8UC4))},
        {"a type the node cannot make gray", taskOver(pictureOf(CV_16UC1))},
    };
    for (const Case& c : cases) {
        // A new log for each case shows that each gives exactly one warning.
        testsupport::RecordingLog log;
        texts.clear();
        step(c.task);
        EXPECT_EQ(texts, std::vector<std::string>({""})) << c.name;
        EXPECT_EQ(log.warnings(),
            std::vector<std::string>({"Received an invalid image in the run method of the ocr node."}))
            << c.name;
    }
    EXPECT_TRUE(engine.resolutions.empty());
    EXPECT_TRUE(engine.picturesSeen().empty());
}

TEST_F(EngineNodeTest, PicturesAreMadeGrayByTheirChannelCountAndSmoothed)
{
    struct Case {
        int type;
        int conversion; // -1: already gray
    };
    for (const Case c :
        {Case{CV_8UC4, cv::COLOR_BGRA2GRAY}, Case{CV_8UC3, cv::COLOR_BGR2GRAY}, Case{CV_8UC1, -1}}) {
        // With a new folder for each type, an image written for the previous type cannot be
        // mistaken for this one's.
        testsupport::TempDir folder;
        engine.setDebugParent(folder.path().string());
        const cv::Mat picture = pictureOf(c.type);
        cv::Mat gray = picture;
        if (c.conversion >= 0)
            cv::cvtColor(picture, gray, c.conversion);

        engine.pictures.clear();
        texts.clear();
        step(taskOver(picture, 200));

        EXPECT_EQ(texts, std::vector<std::string>({"read"}));
        ASSERT_EQ(engine.picturesSeen().size(), 1U);
        EXPECT_TRUE(same(engine.picturesSeen().front(), smoothed(gray))) << c.type;
        const std::filesystem::path debug = folder / "OcrEngineNode";
        // PNG loses nothing, so the files can be compared exactly. IMREAD_UNCHANGED keeps the
        // single channel, which would otherwise be read as three.
        EXPECT_TRUE(same(cv::imread((debug / "gray_ocr_input.png").string(), cv::IMREAD_UNCHANGED), gray));
        EXPECT_TRUE(same(
            cv::imread((debug / "bilateral_filtered.png").string(), cv::IMREAD_UNCHANGED), smoothed(gray)));
        EXPECT_FALSE(std::filesystem::exists(debug / "binarized_ocr_input.png"));
    }
    // Resolutions are not cleared between types, so the three passes add up here.
    EXPECT_EQ(engine.resolutions, std::vector<std::int32_t>({200, 200, 200}));
}

TEST_F(EngineNodeTest, BinarisesOnlyWithBothBlockSizeAndOffset)
{
    struct Case {
        std::int32_t blockSize;
        std::int32_t offset;
        bool binarised;
    };
    // -1 stands for a value that is not set, and either one missing turns binarisation off.
    for (const Case c : {Case{11, 2, true}, Case{-1, -1, false}, Case{11, -1, false}, Case{-1, 2, false}}) {
        testsupport::TempDir folder;
        engine.setDebugParent(folder.path().string());
        const cv::Mat gray = pictureOf(CV_8UC1);
        ocr::OcrQualityTaskPtr task = taskOver(gray);
        task->thresholdBlockSize = c.blockSize;
        task->thresholdOffset = c.offset;
        engine.pictures.clear();
        step(task);

        cv::Mat expected = smoothed(gray);
        // The threshold works on the smoothed picture. With block size 11 and offset 2, a pixel
        // whose neighbourhood averages 100 turns white above 98, so 99 becomes 255 and 98 becomes
        // 0.
        if (c.binarised)
            cv::adaptiveThreshold(expected, expected, 255.0, cv::ADAPTIVE_THRESH_MEAN_C, cv::THRESH_BINARY,
                c.blockSize, c.offset);
        ASSERT_EQ(engine.picturesSeen().size(), 1U);
        EXPECT_TRUE(same(engine.picturesSeen().front(), expected)) << c.blockSize << " " << c.offset;
        const std::filesystem::path binarised = folder / "OcrEngineNode" / "binarized_ocr_input.png";
        EXPECT_EQ(std::filesystem::exists(binarised), c.binarised);
    }
}

TEST_F(EngineNodeTest, WithoutDebugFolderNothingIsWritten)
{
    testsupport::TempDir folder;
    const std::filesystem::path before = std::filesystem::current_path();
    // Working inside an empty folder makes a file written to a relative path show up. The old
    // directory is restored before the checks, so a failed one cannot leave the process in a
    // folder about to be removed.
    std::filesystem::current_path(folder.path());
    ocr::OcrQualityTaskPtr task = taskOver(pictureOf(CV_8UC1));
    // Binarisation is turned on so that the step that would write the third debug image runs too.
    task->thresholdBlockSize = 11;
    task->thresholdOffset = 2;
    step(task);
    std::filesystem::current_path(before);
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
    EXPECT_EQ(texts, std::vector<std::string>({"read"}));
}

TEST_F(EngineNodeTest, AFailingStepAnswersEmptyAndTheNodeGoesOn)
{
    testsupport::RecordingLog log;
    ocr::OcrQualityTaskPtr bad = taskOver(pictureOf(CV_8UC1));
    bad->thresholdBlockSize = 4; // binarisation needs an odd block size
    bad->thresholdOffset = 2;
    step(bad);
    step(taskOver(pictureOf(CV_8UC1)));
    EXPECT_EQ(texts, std::vector<std::string>({"", "read"}));
    // The single error belongs to the first step; the second adds none and reads normally.
    EXPECT_EQ(log.errors().size(), 1U);
}

TEST_F(EngineNodeTest, OneStepTakesTheNewestQualityTaskThenTheLayoutTask)
{
    testsupport::RecordingLog log;
    engine.input1().push(taskOver(pictureOf(CV_8UC1, 10, 10)));
    engine.input1().push(taskOver(pictureOf(CV_8UC1, 20, 20)));
    engine.input2().push(ocr::OcrLayoutTaskPtr(new ocr::OcrLayoutTask()));
    // Both inputs are served in one step. Of the two waiting quality tasks the 10-row one is
    // dropped unseen.
    engine.process();

    ASSERT_EQ(engine.picturesSeen().size(), 1U);
    EXPECT_EQ(engine.picturesSeen().front().rows, 20);
    EXPECT_EQ(engine.layoutTasks, 1);
    // layoutAnswer is not set yet, so the engine returns no result and the node logs this instead
    // of sending one.
    EXPECT_EQ(log.infos(),
        std::vector<std::string>(
            {"An empty result received in ocr node; expected an ocr result for a layout task. "}));

    std::vector<ocr::OcrResultPtr> results;
    engine.resultReady.connect([&](ocr::OcrResultPtr result) { results.push_back(result); });
    engine.layoutAnswer.reset(new ocr::OcrResult());
    engine.input2().push(ocr::OcrLayoutTaskPtr(new ocr::OcrLayoutTask()));
    engine.process();
    // The pointers are compared: listeners receive the very object the engine returned.
    EXPECT_EQ(results, std::vector<ocr::OcrResultPtr>({engine.layoutAnswer}));
    // The second step had no quality task, so it added no text.
    EXPECT_EQ(texts.size(), 1U);
}

TEST_F(EngineNodeTest, TheRunningNodeCollapsesWaitingTasksToTheNewest)
{
    std::mutex lock;
    std::condition_variable answered;
    std::vector<std::string> heard;
    engine.textReady.connect([&](std::string text) {
        std::lock_guard<std::mutex> guard(lock);
        heard.push_back(text);
        answered.notify_all();
    });
    engine.start();
    // The gate is closed before the first task is sent, so recognition stops inside it.
    engine.closeGate();
    engine.input1()(taskOver(pictureOf(CV_8UC1, 10, 10)));
    // Without this wait the node might not have taken the first task yet, and the later ones would
    // replace it.
    ASSERT_TRUE(engine.waitUntilHeld());
    engine.input1()(taskOver(pictureOf(CV_8UC1, 20, 20)));
    engine.input1()(taskOver(pictureOf(CV_8UC1, 30, 30)));
    engine.openGate();

    std::unique_lock<std::mutex> guard(lock);
    // The condition is checked before waiting, so answers that came earlier are not missed.
    ASSERT_TRUE(answered.wait_for(guard, std::chrono::seconds(5), [&] { return heard.size() >= 2; }));
    // The handler takes this lock on the node's thread, so it is released before stop() to let a
    // running handler finish.
    guard.unlock();
    engine.stop();
    const std::vector<cv::Mat> seen = engine.picturesSeen();
    // The 20-row picture was replaced by the 30-row one while the first was held.
    ASSERT_EQ(seen.size(), 2U);
    EXPECT_EQ(seen[0].rows, 10);
    EXPECT_EQ(seen[1].rows, 30);
}
