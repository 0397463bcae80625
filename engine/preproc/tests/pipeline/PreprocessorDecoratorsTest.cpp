/*
 * Tests the wrappers around a preprocessor: an adapter that forwards calls, a recorder that also
 * keeps copies of the results, and a replayer that hands out recorded frames instead of computing
 * any. ScriptedPreprocessor is the wrapped object and counts what reaches it. A recording goes
 * from process through saveImages and saveData into a folder, is read back by
 * loadPreprocessorRecording and then feeds the replayer. The remaining tests cover damaged or
 * incomplete recordings.
 */
#include "preproc/pipeline/PreprocessorRecorder.h"
#include "preproc/pipeline/PreprocessorRecording.h"
#include "preproc/pipeline/PreprocessorReplayer.h"

#include "PipelineFixtures.h"

#include <foundation/exceptions/EngineExceptions.h>
#include <testsupport/TempDir.h>

#include <gtest/gtest.h>
#include <opencv2/imgcodecs.hpp>

#include <fstream>

namespace {

using namespace preproctest;
using Core::CoreTypes::FeatureImage;
using Core::CoreTypes::PointFeatureList;
using Utilities::Types::Basic::affine2;
using Utilities::Types::Basic::ImageWithTransform;

// Makes one feature image per frame from the frame's own image and records
// what reaches it.
class ScriptedPreprocessor : public pipeline::PreprocessorAbstract {
public:
    std::shared_ptr<FeatureImage> process(Utilities::PoseImage frame) override
    {
        ++processed;
        auto features = std::make_shared<PointFeatureList>(3);
        affine2 placed;
        // The transform, tags and labels are arbitrary but distinct, so the recorder test can tell
        // which of them a copy keeps.
        placed.a00 = placed.a11 = 0.5;
        placed.tx = 1.5;
        return std::make_shared<FeatureImage>(
            ImageWithTransform(frame.getImage().image(), placed, frame.frameNumber(), 8), frame.pose(), 1,
            frame.frameNumber(), frame.timestamp(), 6, 7, features,
            ImageWithTransform(frame.getImage().image().clone(), placed, 0, 0));
    }
    // The calls below are only counted or noted, so a test can see which of them a wrapper passed
    // on.
    void reset() override { ++resets; }
    void setGammaEnhancementEnabled(bool enabled) override { gamma = enabled; }
    void releaseGlResources() override { ++glReleases; }

    int processed = 0, resets = 0, glReleases = 0;
    // Starts as true, so that forwarding false makes a visible change.
    bool gamma = true;
};

// The number also sets the picture's seed, the timestamp (100 + n) and the pose, so frames with
// different numbers differ in all of these.
std::shared_ptr<FeatureImage> frameNumbered(int n)
{
    return ScriptedPreprocessor().process(
        poseImage(paperFrame(16, 12, unsigned(n)), n, 100 + n, {0.5 * n, 1, 2}));
}

TEST(PreprocessorAdapter, ForwardsAllButTheOpenGlRelease)
{
    auto inner = std::make_shared<ScriptedPreprocessor>();
    pipeline::PreprocessorAdapter adapter(inner);
    adapter.process(poseImage(paperFrame(16, 12), 0, 1));
    adapter.reset();
    adapter.setGammaEnhancementEnabled(false);
    adapter.releaseGlResources();
    EXPECT_EQ(inner->processed, 1);
    EXPECT_EQ(inner->resets, 1);
    EXPECT_FALSE(inner->gamma);
    // The adapter keeps the release of OpenGL resources to itself, so whoever owns the wrapped
    // preprocessor must release it directly.
    EXPECT_EQ(inner->glReleases, 0);
    // A missing inner preprocessor is refused at construction, not at the first call.
    EXPECT_THROW(pipeline::PreprocessorAdapter(nullptr), std::runtime_error);
}

TEST(PreprocessorRecorder, KeepsCopiesWhileRecordingAndDropsThemOnReset)
{
    for (const bool copyPixels : {true, false}) {
        auto inner = std::make_shared<ScriptedPreprocessor>();
        pipeline::PreprocessorRecorder recorder(inner, copyPixels);
        const SharedIplImage pixels = paperFrame(16, 12);
        // A separate copy, because the frame shares its pixels with the results made from it.
        const cv::Mat original = pixels.mat().clone();

        const auto result = recorder.process(poseImage(pixels, 4, 104, {1, 2, 3}));
        // Recording is on from the start. Frame 5 passes through while it is off, so only frames 4
        // and 6 are kept.
        recorder.setRecording(false);
        recorder.process(poseImage(pixels, 5, 105));
        recorder.setRecording(true);
        recorder.process(poseImage(pixels, 6, 106));

        // The result is the wrapped preprocessor's own, untouched.
        EXPECT_EQ(result->image().get(), pixels.get());
        EXPECT_EQ(cv::norm(result->image().image().mat(), original, cv::NORM_INF), 0.0);
        EXPECT_FALSE(result->getGrayImage().isEmpty());

        const auto images = recorder.getImages();
        ASSERT_EQ(images.size(), 2u) << copyPixels;
        const auto copy = std::dynamic_pointer_cast<FeatureImage>(images[0]);
        ASSERT_TRUE(copy);
        // The stored frame has an image object of its own in both modes. Without pixel copies it
        // still knows its size and channels, but its data pointer is null.
        EXPECT_NE(copy->image().get(), pixels.get());
        EXPECT_EQ(copy->getWidth(), 16);
        EXPECT_EQ(copy->getHeight(), 12);
        EXPECT_EQ(copy->image().image().channels(), 4);
        if (copyPixels)
            EXPECT_EQ(cv::norm(copy->image().image().mat(), original, cv::NORM_INF), 0.0);
        else
            EXPECT_EQ(copy->image().image().data(), nullptr);
        EXPECT_EQ(copy->image().tagA(), 4);
        // The wrapped preprocessor set 8 here, and the copy carries 0. Tag A, the frame number, is
        // kept.
        EXPECT_EQ(copy->image().tagB(), 0);
        EXPECT_DOUBLE_EQ(copy->image().transform().tx, 1.5);
        // The feature list is shared with the result rather than copied, so changing it would
        // change the recording too.
        EXPECT_EQ(copy->getFeatures(), result->getFeatures());
        EXPECT_TRUE(copy->getGrayImage().isEmpty());
        EXPECT_EQ(copy->getPoseLabel(), 1);
        EXPECT_EQ(copy->getAuxLabel(), 6);
        EXPECT_EQ(copy->getPoseHintKind(), 7);
        EXPECT_EQ(copy->timestamp(), 104u);
        EXPECT_EQ(copy->pose(), result->pose());
        EXPECT_EQ(images[1]->frameNumber(), 6);

        // Empties the recording and also resets the wrapped preprocessor.
        recorder.reset();
        EXPECT_TRUE(recorder.getImages().empty());
        EXPECT_EQ(inner->resets, 1);
    }
}

TEST(PreprocessorRecorder, SavedRecordingReadsBackIntoAReplayerInOrder)
{
    testsupport::TempDir folder;
    auto recorder
        = std::make_shared<pipeline::PreprocessorRecorder>(std::make_shared<ScriptedPreprocessor>(), true);
    std::vector<cv::Mat> pictures;
    for (int i = 0; i < 3; ++i) {
        const SharedIplImage image = paperFrame(16, 12, unsigned(i + 1));
        pictures.push_back(image.mat().clone());
        // Multiples of 0.125 are exact in binary and short in decimal, so the poses can be
        // compared for equality after their trip through a text file.
        recorder->process(poseImage(image, 10 + i, 200 + i, {0.25 * i, -1.0 * i, 0.125}));
    }
    recorder->saveImages(folder.path().string());
    recorder->saveData(folder.path().string());

    affine2 placement;
    // The placement comes from the caller, not from the recording: loaded frames carry 0.05 where
    // the recorded ones had 0.5.
    placement.a00 = placement.a11 = 0.05;
    Utilities::RecorderAbstract::PipelineImageList loaded;
    pipeline::loadPreprocessorRecording(folder.path().string(), placement, loaded);
    ASSERT_EQ(loaded.size(), 3u);

    // Time is simulated, so the delays can be checked exactly and without waiting for them.
    Utilities::ManualWallClock clock;
    pipeline::PreprocessorReplayer replayer(std::make_shared<ScriptedPreprocessor>(), loaded, clock);
    EXPECT_EQ(replayer.getDelay(), 100);
    const std::int64_t start = clock.now().toMicroseconds();
    // The second round shows that reset rewinds to the first frame.
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 3; ++i) {
            // The argument is ignored, so an empty pose image will do.
            const auto frame = replayer.process(Utilities::PoseImage());
            ASSERT_EQ(frame, loaded[std::size_t(i)]);
            // Loaded frames are numbered from 0, although they were recorded as 10 to 12.
            EXPECT_EQ(frame->frameNumber(), i);
            EXPECT_EQ(frame->pose().pose, (Utilities::Types::Basic::pose2{0.25 * i, -1.0 * i, 0.125}));
            EXPECT_DOUBLE_EQ(frame->pose().covariance.element(5), 5.5);
            EXPECT_DOUBLE_EQ(frame->image().transform().a00, 0.05);
            // cv::norm needs equal types, so this also shows that the bitmap comes back with four
            // channels and an alpha of 255.
            EXPECT_EQ(cv::norm(frame->image().image().mat(), pictures[std::size_t(i)], cv::NORM_INF), 0.0);
        }
        try {
            // The end of the list is signalled by an exception, not by a null frame.
            replayer.process(Utilities::PoseImage());
            ADD_FAILURE() << "a fourth frame was handed out";
        } catch (const Utilities::Exceptions::NoMoreImagesException& e) {
            EXPECT_EQ(e.errorCode(), 3006);
            EXPECT_EQ(e.message(), "All images have been read from PreprocessorReplayer.");
        }
        // Paced like the scanner: 100 ms before each frame.
        EXPECT_EQ(clock.now().toMicroseconds() - start, (round + 1) * 300000);
        replayer.reset();
    }
}

TEST(PreprocessorRecorder, ResetRecordingSavesACountOfZero)
{
    testsupport::TempDir folder;
    pipeline::PreprocessorRecorder recorder(std::make_shared<ScriptedPreprocessor>(), false);
    recorder.process(poseImage(paperFrame(16, 12), 0, 1));
    recorder.reset();
    // An empty recording still writes its file, with the header and a count of 0.
    recorder.saveData(folder.path().string());
    std::ifstream in(folder.path().string() + "/poseEstimation_preprocessor.txt");
    std::string header, count, rest;
    in >> header >> count;
    EXPECT_EQ(header, "cov_poses");
    EXPECT_EQ(count, "0");
    EXPECT_FALSE(in >> rest);
    // The target folder must exist already; it is not created.
    EXPECT_THROW(recorder.saveData(folder.path().string() + "/missing"), std::runtime_error);
}

TEST(PreprocessorReplayer, RefusesListsWithEmptyOrForeignFramesAndStopsOnInterrupt)
{
    const auto inner = std::make_shared<ScriptedPreprocessor>();
    // A null entry and a frame that is no FeatureImage are both refused when the replayer is
    // built, so process need not deal with them.
    const Utilities::RecorderAbstract::PipelineImageList withEmpty = {frameNumbered(0), nullptr};
    const Utilities::RecorderAbstract::PipelineImageList withPoseImage
        = {std::make_shared<Utilities::PoseImage>(poseImage(paperFrame(16, 12), 0, 1))};
    for (const auto& list : {withEmpty, withPoseImage})
        EXPECT_THROW(pipeline::PreprocessorReplayer(inner, list), std::runtime_error);

    Utilities::ManualWallClock clock;
    pipeline::PreprocessorReplayer replayer(inner, {frameNumbered(0), frameNumbered(1)}, clock);
    // The interrupt comes before process is called and still stops it, so it stays in force until
    // resumeSteps.
    replayer.interruptSteps();
    EXPECT_THROW(replayer.process(Utilities::PoseImage()), Utilities::Exceptions::NoMoreImagesException);
    replayer.resumeSteps();
    // The stop used up no frame.
    EXPECT_EQ(replayer.process(Utilities::PoseImage())->frameNumber(), 0);
    replayer.releaseGlResources();
    EXPECT_EQ(inner->processed, 0); // replaying never preprocesses
    EXPECT_EQ(inner->glReleases, 0);
}

// Pose files that are not what a recorder writes.
TEST(PreprocessorRecording, CorruptPoseFilesGiveAClearError)
{
    // Nine numbers: three for the pose and six for its covariance.
    const std::string pose = "1 2 3 0.1 0 0.1 0 0 0.01\n";
    const struct {
        const char* name;
        std::string content;
        const char* expected;
    } cases[] = {
        {"wrong header", "poses\n1\n" + pose, "cov_poses"},
        {"no count", "cov_poses\n", "count is missing"},
        {"negative count", "cov_poses\n-1\n" + pose, "not a pose count"},
        {"count beyond the poses", "cov_poses\n2\n" + pose, "count is 2 but the file holds 1"},
        {"a huge count", "cov_poses\n18446744073709551615\n" + pose, "but the file holds 1"},
        {"more poses than counted", "cov_poses\n1\n" + pose + pose, "more poses than the count"},
        {"short line", "cov_poses\n1\n1 2 3 0.1\n", "line 3 does not hold nine numbers"},
        {"text in a line", "cov_poses\n1\n1 2 x 0.1 0 0.1 0 0 0.01\n", "line 3 does not hold nine numbers"},
        {"not finite", "cov_poses\n1\n1 2 nan 0.1 0 0.1 0 0 0.01\n", "line 3 does not hold nine numbers"},
        {"extra value", "cov_poses\n1\n1 2 3 0.1 0 0.1 0 0 0.01 7\n", "line 3 holds more than nine numbers"},
    };
    for (const auto& c : cases) {
        testsupport::TempDir folder;
        // The bitmap itself is valid, so the pose file is the only reason for a failure.
        cv::imwrite(folder.path().string() + "/0000.bmp", cv::Mat(12, 16, CV_8UC3, cv::Scalar(1, 2, 3)));
        // The temporary stream is destroyed at the end of the statement, which flushes and closes
        // the file before it is loaded.
        std::ofstream(folder.path().string() + "/poseEstimation_preprocessor.txt") << c.content;
        // One frame is put in beforehand to show that a failed load leaves the caller's list as it
        // was.
        Utilities::RecorderAbstract::PipelineImageList images = {frameNumbered(9)};
        try {
            pipeline::loadPreprocessorRecording(folder.path().string(), affine2(), images);
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos)
                << c.name << ": " << e.what();
            // The message must name the file as well as the problem.
            EXPECT_NE(std::string(e.what()).find("poseEstimation_preprocessor.txt"), std::string::npos)
                << c.name;
        }
        EXPECT_EQ(images.size(), 1u) << c.name << ": the caller's list changed";
    }
}

TEST(PreprocessorRecording, MissingFilesAreReported)
{
    testsupport::TempDir folder;
    Utilities::RecorderAbstract::PipelineImageList images;
    // The folder is still empty here, so the pose file is what is missing first.
    EXPECT_THROW(
        pipeline::loadPreprocessorRecording(folder.path().string(), affine2(), images), std::runtime_error);
    // Now the pose file is valid and promises one frame, so the load gets as far as looking for
    // the first bitmap.
    std::ofstream(folder.path().string() + "/poseEstimation_preprocessor.txt")
        << "cov_poses\n1\n1 2 3 0.1 0 0.1 0 0 0.01\n";
    try {
        pipeline::loadPreprocessorRecording(folder.path().string(), affine2(), images);
        ADD_FAILURE() << "a recording without its bitmap was accepted";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("0000.bmp"), std::string::npos) << e.what();
    }
}

} // namespace
