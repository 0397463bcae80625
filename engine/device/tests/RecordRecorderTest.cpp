#include "HalTestSupport.h"

#include <device/record/HalRecorder.h>

#include <testsupport/TempDir.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

using namespace Hal;
using haltest::frame;
using haltest::motion;

namespace {

struct Recording {
    explicit Recording(std::int32_t mode = HalRecorder::ERecordMode_Driver, bool copyPixels = true)
        : device(std::make_shared<haltest::ScriptedHal>())
        , recorder(device, mode, copyPixels)
    {
    }

    // Lines up the frames, then asks for each of them.
    void pass(std::vector<Utilities::PoseImage> frames)
    {
        for (auto& f : frames)
            device->frames.push_back(std::move(f));
        while (!device->frames.empty()) {
            slot = boost::none;
            recorder.getFrontImage(slot, false, true);
        }
    }

    std::vector<int> numbers() const
    {
        std::vector<int> out;
        for (const auto& f : recorder.recorded())
            out.push_back(f->frameNumber());
        return out;
    }

    std::shared_ptr<haltest::ScriptedHal> device;
    HalRecorder recorder;
    ImageSlot slot;
};

FrameLabels liftOff()
{
    FrameLabels labels;
    labels.poseLabel = FrameLabels::kLiftOffPoseLabel;
    return labels;
}

} // namespace

TEST(HalRecorder, RecordsDeliveredFramesButNotLiftOffsOrFailures)
{
    Recording r;
    r.pass(
        {frame(motion(0.001, 0, 0), 1), frame(motion(0, 0, 0), 2, liftOff()), frame(motion(0.002, 0, 0), 3)});
    EXPECT_EQ(r.numbers(), (std::vector<int>{1, 3}));
    // The lifted frame still reached the caller.
    EXPECT_EQ(r.device->requests, 3);

    r.device->result = 3013;
    r.pass({frame(motion(0, 0, 0), 4)});
    ASSERT_TRUE(r.slot);
    EXPECT_EQ(r.slot->frameNumber(), 4);
    EXPECT_EQ(r.numbers(), (std::vector<int>{1, 3}));
    r.device->result = 0;
    r.pass({});
    ImageSlot empty;
    EXPECT_EQ(r.recorder.getFrontImage(empty, false, true), 0);
    EXPECT_EQ(r.numbers(), (std::vector<int>{1, 3}));
}

TEST(HalRecorder, SwitchingRecordingOffKeepsWhatWasRecorded)
{
    Recording r;
    r.pass({frame(motion(0, 0, 0), 1)});
    r.recorder.setRecording(false);
    r.pass({frame(motion(0, 0, 0), 2)});
    r.recorder.setRecording(true);
    r.pass({frame(motion(0, 0, 0), 3)});
    EXPECT_EQ(r.numbers(), (std::vector<int>{1, 3}));
}

TEST(HalRecorder, RollBackForgetsTheLastCopies)
{
    Recording r;
    r.pass({frame(motion(0, 0, 0), 1), frame(motion(0, 0, 0), 2)});
    EXPECT_EQ(r.recorder.rollBack(0), 0);
    EXPECT_EQ(r.numbers(), (std::vector<int>{1, 2}));
    EXPECT_EQ(r.recorder.rollBack(1), 1);
    EXPECT_EQ(r.numbers(), (std::vector<int>{1}));
    EXPECT_EQ(r.recorder.rollBack(3), 3);
    EXPECT_TRUE(r.recorder.recorded().empty());
    EXPECT_EQ(r.device->rollBacks, 3);
}

TEST(HalRecorder, ACopyKeepsPoseNumberTimeAndSampleButResetsTheLabels)
{
    Recording r;
    const auto sample = std::make_shared<haltest::LineSample>("1");
    FrameLabels labels;
    labels.poseLabel = 7;
    labels.auxLabel = 1;
    labels.hintKind = 2;
    Utilities::PoseImage original = frame(motion(0.25, -0.5, 0.125), 9, labels, sample);
    original.image().setTransform({2, 0, 0, 2, 5, 6});
    r.pass({original});
    ASSERT_EQ(r.recorder.recorded().size(), 1u);
    const Utilities::PoseImage& copy = *r.recorder.recorded()[0];
    EXPECT_EQ(copy.pose(), original.pose());
    EXPECT_EQ(copy.frameNumber(), 9);
    EXPECT_EQ(copy.timestamp(), 360u);
    EXPECT_EQ(copy.getSensorData(), sample);
    const FrameLabels copied = FrameLabels::of(copy);
    EXPECT_EQ(std::make_tuple(copied.poseLabel, copied.auxLabel, copied.hintKind), std::make_tuple(0, 0, 1));
    EXPECT_EQ(copy.image().transform().a00, 1.0);
    EXPECT_EQ(copy.image().transform().tx, 0.0);
}

TEST(HalRecorder, PixelsAreCopiedOnlyWhenAsked)
{
    for (bool copyPixels : {true, false}) {
        SCOPED_TRACE(copyPixels);
        Recording r(HalRecorder::ERecordMode_Driver, copyPixels);
        r.pass({frame(motion(0, 0, 0), 1)});
        const Utilities::Types::Basic::SharedIplImage& copy = r.recorder.recorded()[0]->image().image();
        ASSERT_TRUE(copy);
        EXPECT_EQ(copy.width(), 8);
        EXPECT_EQ(copy.height(), 6);
        EXPECT_EQ(copy.channels(), 4);
        EXPECT_EQ(copy.depth(), IPL_DEPTH_8U);
        if (copyPixels) {
            EXPECT_NE(copy.data(), r.slot->image().image().data());
            r.slot->image().image().mat().setTo(cv::Scalar::all(1));
            EXPECT_EQ(copy.mat().at<cv::Vec4b>(0, 0), cv::Vec4b(7, 7, 7, 7));
        } else {
            EXPECT_EQ(copy.data(), nullptr);
        }
    }
}

TEST(HalRecorder, SavedDataFollowsTheRecordMode)
{
    struct Case {
        std::int32_t mode;
        std::vector<std::string> files;
    };
    for (const Case& c : {Case{0, {"poseEstimation_driver.txt", "sensorData.txt"}},
             Case{1, {"poseEstimation_imageBouncer.txt"}}, Case{2, {}}}) {
        SCOPED_TRACE(c.mode);
        testsupport::TempDir dir;
        Recording r(c.mode);
        r.pass({frame(motion(0, 0, 0), 1)});
        r.recorder.saveData(dir.path().string());
        std::vector<std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            files.push_back(entry.path().filename().string());
        std::sort(files.begin(), files.end());
        EXPECT_EQ(files, c.files);
    }
}

TEST(HalRecorder, ClearEmptiesTheRecordingAndImagesShareTheCopies)
{
    Recording r;
    EXPECT_TRUE(r.recorder.getImages().empty());
    r.pass({frame(motion(0, 0, 0), 1), frame(motion(0, 0, 0), 2)});
    const auto images = r.recorder.getImages();
    ASSERT_EQ(images.size(), 2u);
    EXPECT_EQ(images[1].get(), r.recorder.recorded()[1].get());
    r.device->clearResult = 4;
    EXPECT_EQ(r.recorder.clearImageQueue(), 4);
    EXPECT_TRUE(r.recorder.recorded().empty());
    // Copies handed out stay alive with their holders.
    EXPECT_EQ(images[1]->frameNumber(), 2);
}

TEST(HalRecorder, ARecordingSavedAndLoadedBackReplaysEqual)
{
    testsupport::TempDir dir;
    Recording r;
    std::vector<Utilities::PoseImage> frames;
    for (int i = 0; i < 3; ++i) {
        auto image = haltest::solidImage(12, 5, 4, 30 * i);
        image.mat().at<cv::Vec4b>(2, i) = cv::Vec4b(1, 2, 3, 255);
        frames.push_back(frame(motion(0.001 * i, 0.5, -0.01 * i), i, FrameLabels(),
            std::make_shared<haltest::LineSample>(std::to_string(i)), image));
    }
    r.pass(frames);
    r.recorder.saveImages(dir.path().string());
    r.recorder.saveData(dir.path().string());

    PoseImageList loaded;
    loadImageSequence(dir.path().string(), RecordingFiles::kDriverPoses, loaded, true);
    ASSERT_EQ(loaded.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        const Utilities::PoseImage& original = *r.recorder.recorded()[i];
        EXPECT_EQ(loaded[i]->pose(), original.pose());
        EXPECT_EQ(loaded[i]->timestamp(), original.timestamp());
        const cv::Mat pixels = loaded[i]->image().image().mat();
        EXPECT_EQ(pixels.at<cv::Vec4b>(2, i), cv::Vec4b(1, 2, 3, 255));
        EXPECT_EQ(pixels.at<cv::Vec4b>(0, 0)[0], 30 * i);
    }
}
