/*
 * Tests the trackers that wrap or replace a real one: the forwarding adapter, the recorder that
 * copies tracked frames, the replayer that writes recorded results into new frames, and the dummy.
 * A scripted inner tracker supplies known poses and labels, so what passes through a wrapper can
 * be compared exactly. Recorder and replayer are also tested as a chain, in which getImages() of
 * the one feeds the other. The replayer keeps a cursor into that list, and much of its testing
 * concerns when the cursor moves.
 */
#include <tracking/fasttrack/FastTrackDummy.h>
#include <tracking/fasttrack/FastTrackRecorder.h>
#include <tracking/fasttrack/FastTrackReplayer.h>

#include <device/record/RecordingFolder.h>
#include <foundation/exceptions/EngineExceptions.h>
#include <testsupport/TempDir.h>

#include <opencv2/core/core_c.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

using namespace Core::Registration::FastTrack;
using Core::FastTrackAdapter;
using Core::FastTrackRecorder;
using Core::FastTrackReplayer;
using Core::CoreTypes::FeatureImage;
using Core::CoreTypes::PointFeatureList;
using Utilities::Types::Basic::affine2;
using Utilities::Types::Basic::CovMatrix3;
using Utilities::Types::Basic::CovPose;
using Utilities::Types::Basic::ImageWithTransform;
using Utilities::Types::Basic::pose2;

// Stands in for a real tracker: gives every frame a pose and label of its
// own making and reports a chosen roll-back count.
class ScriptedTracker : public FastTrackAbstract {
public:
    // The counter goes up before it is used, so the first frame gets pose (0.1, -0.2, 0.01) and
    // labels[0], which is -1. The fifth frame wraps round to labels[0] again.
    void track(const FeatureImagePtr& image) override
    {
        ++tracked;
        image->setPose(CovPose(pose2{0.1 * tracked, -0.2 * tracked, 0.01 * tracked},
                           CovMatrix3::diagonal(1e-4 * tracked, 2e-4, 3e-6)),
            labels[std::size_t(tracked - 1) % labels.size()]);
        last = image;
    }
    void reset() override { ++resets; }
    FeatureImagePtr getLastImage() override { return last; }
    std::uint32_t rollBack(unsigned) override { return rollBackResult; }
    std::wstring name() const override { return L"ScriptedTracker"; }

    std::vector<std::int32_t> labels{-1, 1, 0, 3};
    int tracked = 0;
    int resets = 0;
    std::uint32_t rollBackResult = 0;
    FeatureImagePtr last;
};

// A BGRA frame of one colour, numbered n, placed by a transform of its own.
std::shared_ptr<FeatureImage> frame(int n, std::uint8_t colour = 0)
{
    IplImage* pixels = cvCreateImage(cvSize(32, 24), IPL_DEPTH_8U, 4);
    cvSet(pixels, cvScalarAll(colour));
    // Nearly everything in the frame depends on n: the translation, the frame number, the
    // timestamp 1000 + n and the n + 1 features. Mixing up two frames therefore shows in a
    // comparison.
    const affine2 transform{0.05, 0.0, 0.0, 0.05, 0.5 * n, 0.25 * n};
    auto features = std::make_shared<PointFeatureList>(std::size_t(n + 1));
    return std::make_shared<FeatureImage>(ImageWithTransform(pixels, transform, n), CovPose(), 0, n,
        std::uint64_t(1000 + n), 0, 0, features, ImageWithTransform());
}

std::vector<std::string> lines(const std::string& path)
{
    std::ifstream in(path);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

TEST(FastTrackAdapter, ForwardsEveryOperation)
{
    auto inner = std::make_shared<ScriptedTracker>();
    inner->rollBackResult = 4;
    FastTrackAdapter adapter(inner);
    const auto f = frame(1);
    adapter.track(f);
    EXPECT_EQ(f->getPoseLabel(), -1);
    EXPECT_EQ(adapter.getLastImage(), f);
    EXPECT_EQ(adapter.rollBack(0), 4u);
    adapter.reset();
    EXPECT_EQ(inner->resets, 1);
    EXPECT_EQ(adapter.name(), L"FastTrackAdapter");

    // An adapter without an inner tracker accepts the calls and does nothing: there is no last
    // image, and a roll-back reports 0.
    FastTrackAdapter empty;
    empty.track(f);
    EXPECT_FALSE(empty.getLastImage());
    EXPECT_EQ(empty.rollBack(0), 0u);
}

TEST(FastTrackRecorder, RecordsTrackedFramesWithOrWithoutPixels)
{
    for (const bool copyPixels : {true, false}) {
        SCOPED_TRACE(copyPixels);
        auto inner = std::make_shared<ScriptedTracker>();
        FastTrackRecorder recorder(inner, copyPixels);
        const auto f = frame(3, 77);
        f->setAuxLabel(2);
        recorder.track(f);

        ASSERT_EQ(recorder.recorded().size(), 1u);
        const FeatureImage& copy = *recorder.recorded().front();
        // The recorder stores a frame object of its own but shares the feature list with the
        // original and leaves the gray image out.
        EXPECT_NE(&copy, f.get());
        EXPECT_EQ(copy.pose(), f->pose());
        EXPECT_EQ(copy.getPoseLabel(), -1);
        EXPECT_EQ(copy.frameNumber(), 3);
        EXPECT_EQ(copy.timestamp(), 1003u);
        EXPECT_EQ(copy.getAuxLabel(), 2);
        EXPECT_EQ(copy.getFeatures(), f->getFeatures());
        EXPECT_TRUE(copy.getGrayImage().isEmpty());
        EXPECT_EQ(copy.getWidth(), 32);
        EXPECT_EQ(copy.getHeight(), 24);
        EXPECT_EQ(copy.image().get()->nChannels, 4);
        EXPECT_EQ(copy.image().transform().tx, f->image().transform().tx);
        // With copying on, the pixels are duplicated into separate memory. With it off, size,
        // channel count and transform are still recorded, and just the data pointer is null.
        if (copyPixels) {
            ASSERT_NE(copy.image().image().data(), nullptr);
            EXPECT_NE(copy.image().image().data(), f->image().image().data());
            EXPECT_EQ(copy.image().image().data()[0], 77);
        } else {
            EXPECT_EQ(copy.image().image().data(), nullptr);
        }
    }
}

TEST(FastTrackRecorder, RecordingSwitchRollBackAndReset)
{
    auto inner = std::make_shared<ScriptedTracker>();
    FastTrackRecorder recorder(inner, false);
    recorder.setRecording(false);
    recorder.track(frame(0));
    // Switching recording off stops the copying, not the tracking: the inner tracker still sees
    // the frame.
    EXPECT_EQ(inner->tracked, 1);
    EXPECT_TRUE(recorder.recorded().empty());

    recorder.setRecording(true);
    for (int n = 1; n <= 4; ++n)
        recorder.track(frame(n));
    ASSERT_EQ(recorder.recorded().size(), 4u);

    struct Step {
        std::uint32_t reported;
        std::size_t left;
    };
    // The recorder removes as many frames as the inner tracker reports. From four recorded, 0
    // leaves 4 and 2 leaves 2. The last report of 5 exceeds the two that remain, so the list is
    // emptied, and the 5 is still returned unchanged.
    for (const Step s : {Step{0, 4}, Step{2, 2}, Step{5, 0}}) {
        inner->rollBackResult = s.reported;
        EXPECT_EQ(recorder.rollBack(0), s.reported);
        EXPECT_EQ(recorder.recorded().size(), s.left);
    }
    EXPECT_EQ(recorder.name(), L"FastTrackAdapter");

    recorder.track(frame(5));
    recorder.reset();
    EXPECT_TRUE(recorder.recorded().empty());
    EXPECT_EQ(inner->resets, 1);
}

TEST(FastTrackRecorder, SavesPosesAndLabelsAndReplaysThem)
{
    testsupport::TempDir temp;
    const std::string folder = temp.path().string();
    auto inner = std::make_shared<ScriptedTracker>();
    FastTrackRecorder recorder(inner, true);
    std::vector<std::shared_ptr<FeatureImage>> originals;
    for (int n = 0; n < 3; ++n) {
        originals.push_back(frame(n, std::uint8_t(10 * n + 5)));
        // The aux label has to be set before track(), because the recorder copies the frame during
        // that call.
        originals.back()->setAuxLabel(n);
        recorder.track(originals.back());
    }
    recorder.saveImages(folder);
    recorder.saveData(folder);

    Hal::CovPoseList poses;
    Hal::readCovPoseFile(folder + "/poseEstimation_fastTrack.txt", poses);
    ASSERT_EQ(poses.size(), 3u);
    for (std::size_t i = 0; i < poses.size(); ++i) {
        EXPECT_NEAR(poses[i].pose.x, originals[i]->pose().pose.x, 1e-12);
        EXPECT_NEAR(poses[i].covariance.element(0), originals[i]->pose().covariance.element(0), 1e-15);
    }
    // A title and the number of frames come first. In the rows after them the first number is the
    // pose label from the script and the second is the aux label n.
    EXPECT_EQ(lines(folder + "/poseLabels_fastTrack.txt"),
        (std::vector<std::string>{"pose_labels", "3", "-1 0 0", "1 1 0", "0 2 0"}));
    // No image files for this stage.
    std::ifstream bitmap(folder + "/" + Hal::numberedImageName(0));
    EXPECT_FALSE(bitmap.good());

    Utilities::ManualWallClock clock;
    auto untouched = std::make_shared<ScriptedTracker>();
    FastTrackReplayer replayer(untouched, recorder.getImages(), clock);
    EXPECT_EQ(replayer.name(), L"FastTrackAdapter");
    // The second round shows that reset() puts the cursor back to the first recorded frame.
    for (int round = 0; round < 2; ++round) {
        for (std::size_t i = 0; i < originals.size(); ++i) {
            SCOPED_TRACE(i);
            // The target starts out as frame 9 with another transform and black pixels, so each
            // value checked below must have been written by the replayer.
            const auto target = frame(9);
            replayer.track(target);
            EXPECT_EQ(target->pose(), originals[i]->pose());
            EXPECT_EQ(target->getPoseLabel(), originals[i]->getPoseLabel());
            EXPECT_EQ(target->frameNumber(), originals[i]->frameNumber());
            EXPECT_EQ(target->image().transform().tx, originals[i]->image().transform().tx);
            EXPECT_EQ(target->image().tagA(), originals[i]->image().tagA());
            EXPECT_EQ(target->image().image().data()[0], 10 * i + 5);
        }
        // Running past the end is signalled by an exception with its own error code, not by an
        // unchanged frame.
        try {
            replayer.track(frame(9));
            ADD_FAILURE() << "replay went past the last frame";
        } catch (const Utilities::Exceptions::NoMoreImagesException& e) {
            EXPECT_EQ(e.errorCode(), 3006);
        }
        replayer.reset();
    }
    // The replayer takes the place of the inner tracker for track(), yet still passes reset() on
    // to it, once per round.
    EXPECT_EQ(untouched->tracked, 0);
    EXPECT_EQ(untouched->resets, 2);
    // Paced by the replay delay on the injected clock.
    EXPECT_GE(clock.sleptMicroseconds(), 6 * FastTrackReplayer::kDelayMs * 1000);
}

TEST(FastTrackReplayer, RejectsWhatItCannotReplay)
{
    // A concrete pipeline image that is not a FeatureImage. The constructor rejects such an entry,
    // and likewise a null one, before any replay begins.
    class OtherFrame : public Utilities::PipelineImage {
        void frameKindHook() override { }
    };
    Utilities::RecorderAbstract::PipelineImageList wrongKind{std::make_shared<OtherFrame>()};
    EXPECT_THROW(FastTrackReplayer(nullptr, wrongKind), std::runtime_error);
    Utilities::RecorderAbstract::PipelineImageList empty{nullptr};
    EXPECT_THROW(FastTrackReplayer(nullptr, empty), std::runtime_error);

    // A recorded frame of another size: an error, not a write past the
    // target's pixels; the cursor stays.
    Utilities::ManualWallClock clock;
    FastTrackReplayer replayer(nullptr, {frame(0)}, clock);
    auto small = std::make_shared<FeatureImage>(
        ImageWithTransform(cvCreateImage(cvSize(8, 8), IPL_DEPTH_8U, 4), affine2(), 0), CovPose(), 5, 7, 0, 0,
        0, nullptr, ImageWithTransform());
    EXPECT_THROW(replayer.track(small), std::runtime_error);
    // The size is checked before anything is written, so the label 5 is still there. The recorded
    // frame is not used up either: the next target, of matching size, receives it.
    EXPECT_EQ(small->getPoseLabel(), 5);
    EXPECT_NO_THROW(replayer.track(frame(4)));
}

TEST(FastTrackReplayer, StopEndsTheReplayWithoutUsingUpAFrame)
{
    Utilities::ManualWallClock clock;
    FastTrackReplayer replayer(nullptr, {frame(0), frame(1)}, clock);
    replayer.interruptSteps();
    // An interrupted replay throws the same exception as an exhausted one. The cursor has not
    // moved, so after resumeSteps() the first frame comes out.
    EXPECT_THROW(replayer.track(frame(9)), Utilities::Exceptions::NoMoreImagesException);
    replayer.resumeSteps();
    const auto target = frame(9);
    replayer.track(target);
    EXPECT_EQ(target->frameNumber(), 0);
}

TEST(FastTrackReplayer, FramesRecordedWithoutPixelsKeepTheTargetsPixels)
{
    FastTrackRecorder recorder(std::make_shared<ScriptedTracker>(), false);
    recorder.track(frame(0, 1));
    Utilities::ManualWallClock clock;
    FastTrackReplayer replayer(nullptr, recorder.getImages(), clock);
    // The colours differ, 1 in the recorded frame and 200 here. Pixel 200 surviving next to the
    // recorded label and frame number shows that just the pixels were skipped.
    const auto target = frame(3, 200);
    replayer.track(target);
    EXPECT_EQ(target->image().image().data()[0], 200);
    EXPECT_EQ(target->getPoseLabel(), -1);
    EXPECT_EQ(target->frameNumber(), 0);
}

TEST(FastTrackDummy, LeavesPosesOrClearsThem)
{
    for (const bool zeroPose : {false, true}) {
        SCOPED_TRACE(zeroPose);
        FastTrackDummy dummy(zeroPose);
        EXPECT_FALSE(dummy.getLastImage());
        const auto f = frame(2);
        const CovPose incoming(pose2{1, 2, 0.3}, CovMatrix3::diagonal(1, 2, 3));
        f->setPose(incoming, 1);
        dummy.track(f);
        // The switch affects the pose alone: the label stays 1 in both modes, and the frame does
        // not count as tracked.
        EXPECT_EQ(f->pose(), zeroPose ? CovPose() : incoming);
        EXPECT_EQ(f->getPoseLabel(), 1);
        EXPECT_FALSE(f->isTracked());
        EXPECT_EQ(dummy.getLastImage(), f);
        EXPECT_EQ(dummy.rollBack(2), 0u);
        dummy.reset();
        // Unlike the descriptor tracker, the dummy keeps its last image across reset().
        EXPECT_EQ(dummy.getLastImage(), f);
    }
}

} // namespace
