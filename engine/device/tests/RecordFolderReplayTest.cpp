#include "HalTestSupport.h"

#include <device/record/FrameReadAhead.h>
#include <device/record/HalReplayer.h>
#include <device/record/RecordingFrameReader.h>

#include <testsupport/TempDir.h>
#include <veneer/ErrorCodes.h>

#include <opencv2/core.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace Hal;
using haltest::frame;
using haltest::motion;
namespace codes = pb_utilities::ErrorCodes;

namespace {

constexpr int kFrames = 7;

// A recording folder as the HAL recorder writes it: frames of distinct
// pixels (a colour bitmap, and every third a gray one), poses and timestamps.
class RecordFolderReplay : public ::testing::Test {
protected:
    void SetUp() override
    {
        PoseImageList frames;
        for (int i = 0; i < kFrames; ++i) {
            haltest::SharedIplImage image = haltest::solidImage(16, 12, i % 3 == 0 ? 1 : 3, 20 * i);
            image.mat().at<uchar>(i, i) = 255;
            frames.push_back(std::make_shared<Utilities::PoseImage>(
                frame(motion(0.001 * i, -0.002 * i, 0.01 * i), i, FrameLabels(), nullptr, image)));
        }
        saveImageSequence(folder(), frames);
        saveTimestampedCovPoses(folder(), RecordingFiles::kDriverPoses, frames);
    }

    std::string folder() const { return m_dir.path().string(); }
    std::filesystem::path image(int index) const { return m_dir / numberedImageName(index); }

    std::shared_ptr<RecordingFrameReader> reader(bool colour = true) const
    {
        return std::make_shared<RecordingFrameReader>(folder(), RecordingFiles::kDriverPoses, colour);
    }

    testsupport::TempDir m_dir;
};

bool samePixels(Utilities::PoseImage& a, Utilities::PoseImage& b)
{
    const cv::Mat x = a.getImage().image().mat();
    const cv::Mat y = b.getImage().image().mat();
    return x.size() == y.size() && x.type() == y.type() && cv::norm(x, y, cv::NORM_INF) == 0;
}

} // namespace

// Read as it is reached, the recording gives what the whole load gives:
// the same frames in the same order at the same pace, and again after a rewind.
TEST_F(RecordFolderReplay, GivesTheFramesOfTheWholeLoadAtItsPaceAndAgainAfterARewind)
{
    for (const bool colour : {true, false}) {
        SCOPED_TRACE(colour);
        PoseImageList loaded;
        loadImageSequence(folder(), RecordingFiles::kDriverPoses, loaded, colour);
        ASSERT_EQ(loaded.size(), static_cast<std::size_t>(kFrames));

        Utilities::ManualWallClock listClock, folderClock;
        HalReplayer fromList(std::make_shared<haltest::ScriptedHal>(), loaded, listClock);
        HalReplayer fromFolder(std::make_shared<haltest::ScriptedHal>(), reader(colour), folderClock);
        EXPECT_EQ(fromFolder.frameCount(), fromList.frameCount());
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round);
            for (int i = 0; i < kFrames; ++i) {
                ImageSlot expected, got;
                ASSERT_EQ(fromList.getFrontImage(expected, false, true), 0);
                ASSERT_EQ(fromFolder.getFrontImage(got, false, true), 0);
                ASSERT_TRUE(got);
                EXPECT_EQ(got->frameNumber(), expected->frameNumber());
                EXPECT_EQ(got->timestamp(), expected->timestamp());
                EXPECT_EQ(got->pose(), expected->pose());
                EXPECT_TRUE(samePixels(*got, *expected)) << "frame " << i;
                EXPECT_EQ(folderClock.sleptMicroseconds(), listClock.sleptMicroseconds());
            }
            ImageSlot slot;
            EXPECT_EQ(fromFolder.getFrontImage(slot, false, true), codes::HAL_NO_MORE_IMAGES_ERROR);
            EXPECT_EQ(fromList.getFrontImage(slot, false, true), codes::HAL_NO_MORE_IMAGES_ERROR);
            // Rewinding part-way through reads from the first frame again too.
            ASSERT_EQ(fromFolder.clearImageQueue(), 0);
            fromList.clearImageQueue();
            ASSERT_EQ(fromFolder.getFrontImage(slot, false, true), 0);
            EXPECT_EQ(slot->frameNumber(), 0);
            fromList.getFrontImage(slot, false, true);
            fromFolder.clearImageQueue();
            fromList.clearImageQueue();
        }
    }
}

// A frame whose image is missing or damaged stops the replay where it is
// reached, with the error the whole load gives; the frames before it come
// out, nothing past it, and a rewind plays from the start again.
TEST_F(RecordFolderReplay, AnUnreadableFrameGivesTheLoadersErrorWhenReached)
{
    const struct {
        const char* what;
        void (*damage)(const std::filesystem::path&);
    } cases[] = {
        {"missing", [](const std::filesystem::path& p) { std::filesystem::remove(p); }},
        {"not a bitmap",
            [](const std::filesystem::path& p) { std::ofstream(p, std::ios::binary) << "BMnot"; }},
        {"empty", [](const std::filesystem::path& p) { std::ofstream(p, std::ios::binary).flush(); }},
    };
    constexpr int kBroken = 3;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        c.damage(image(kBroken));
        std::string loadError;
        try {
            PoseImageList loaded;
            loadImageSequence(folder(), RecordingFiles::kDriverPoses, loaded, true);
        } catch (const std::runtime_error& e) {
            loadError = e.what();
        }
        ASSERT_EQ(loadError, "Cannot read the recorded image " + image(kBroken).string());

        Utilities::ManualWallClock clock;
        HalReplayer replayer(std::make_shared<haltest::ScriptedHal>(), reader(), clock);
        ImageSlot slot;
        for (int i = 0; i < kBroken; ++i) {
            ASSERT_EQ(replayer.getFrontImage(slot, false, true), 0);
            EXPECT_EQ(slot->frameNumber(), i);
        }
        for (int again = 0; again < 2; ++again) {
            try {
                replayer.getFrontImage(slot, false, true);
                ADD_FAILURE() << "no error";
            } catch (const std::runtime_error& e) {
                EXPECT_EQ(e.what(), loadError);
            }
        }
        replayer.clearImageQueue();
        ASSERT_EQ(replayer.getFrontImage(slot, false, true), 0);
        EXPECT_EQ(slot->frameNumber(), 0);
    }
}

// The pose file is read when the reader is made, with the whole load's errors.
TEST_F(RecordFolderReplay, ABadPoseFileIsRefusedWhenTheReaderIsMade)
{
    try {
        RecordingFrameReader(folder(), "none.txt", true);
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "cov pose file " + folder() + "/none.txt does not exist");
    }
    std::ofstream(m_dir / "cut.txt") << "cov_poses\n2\n1 2 3 4 5 6 7 8 9\n1 1 1\n";
    EXPECT_THROW(RecordingFrameReader(folder(), "cut.txt", true), std::runtime_error);
}

// Pool images are reused as frames go: a frame handed out keeps its pixels
// while the reader goes on reading ahead.
TEST_F(RecordFolderReplay, FramesHandedOutStayWholeWhileTheReaderGoesOn)
{
    FrameReadAhead ahead(reader(), 2);
    std::vector<Utilities::PoseImage> taken;
    for (int i = 0; i < kFrames; ++i) {
        taken.push_back(ahead.take());
        EXPECT_EQ(taken.back().frameNumber(), i);
    }
    PoseImageList loaded;
    loadImageSequence(folder(), RecordingFiles::kDriverPoses, loaded, true);
    for (int i = 0; i < kFrames; ++i)
        EXPECT_TRUE(samePixels(taken[i], *loaded[i])) << "frame " << i;
}
