/*
 * Gives a test a complete scan core that it fills with frames and answers beforehand and questions
 * afterwards. Frames queued in the HAL fake go through the preprocessor fake, which makes feature
 * frames of them, and the tracker, quality track and blender fakes note what reaches them. The
 * host owns one of each stage, hands them out through the interface the states call, and holds the
 * scan context and the current state. The stages are public, so a test changes an answer between
 * two passes by plain assignment. Frame numbers are the key throughout: scripted poses, labels and
 * hint kinds are looked up by them.
 */
#pragma once

// Scripted stages for driving the scan states without a device or threads.

#include <core/core/ScanContext.h>
#include <core/core/ScanState.h>
#include <core/core/ScanStateHost.h>

#include <device/hal/FrameLabels.h>
#include <device/hal/HalAbstract.h>
#include <device/sensors/TrackedPose.h>
#include <foundation/frame/SharedIplImage.h>
#include <preproc/pipeline/PreprocessorAbstract.h>
#include <render/blend/BlenderNull.h>
#include <tracking/fasttrack/FastTrackAbstract.h>

#include <opencv2/core.hpp>

#include <deque>
#include <map>
#include <memory>
#include <vector>

namespace scanstate_test {

using Utilities::Types::Basic::pose2;

// Timestamps are 40 ms per frame number.
inline std::uint64_t timestampOf(int frameNumber)
{
    // The cast comes before the multiplication, so the product is formed in 64 bits; frame 3 gives
    // 120.
    return std::uint64_t(frameNumber) * 40;
}

// With the default labels the frame counts as lying on the page, so a test passes labels only to
// lift the scanner or unsettle it.
inline Utilities::PoseImage deviceFrame(
    int number, const Hal::FrameLabels& labels = {}, pose2 pose = {0.001, 0, 0})
{
    Utilities::Types::Basic::SharedIplImage image
        = Utilities::Types::Basic::SharedIplImage::create(8, 6, IPL_DEPTH_8U, 4);
    // Each frame gets the same pixels, so frames differ only in number, time, pose and labels.
    image.mat().setTo(cv::Scalar::all(9));
    Utilities::Types::Basic::CovPose covPose;
    covPose.pose = pose;
    return Hal::makePoseImage(image, covPose, number, timestampOf(number), labels, nullptr);
}

inline Hal::FrameLabels liftedLabels()
{
    // The other labels keep their defaults, so the pose label alone marks the lift-off.
    Hal::FrameLabels labels;
    labels.poseLabel = Hal::FrameLabels::kLiftOffPoseLabel;
    return labels;
}

// Hands out the lined-up frames, one per request; keeps the poses fed back.
class ScriptedHal : public Hal::HalAbstract {
public:
    // Tests append at the back and getFrontImage takes from the front. What is left here after a
    // pass was not fetched.
    std::deque<Utilities::PoseImage> frames;
    // Returned by getFrontImage whether or not a frame was there, so a code can be scripted
    // together with a frame.
    int result = 0;
    std::vector<Hal::TrackedPose> forwarded;

    int clearImageQueue() override { return 0; }
    int open(const Hal::ProductProfile&, bool) override { return 0; }
    int close() override { return 0; }
    bool isOpen() override { return true; }
    int startVideo() override { return 0; }
    int stopVideo(bool) override { return 0; }
    int requestStop() override { return 0; }
    int isRunning(bool& running) override
    {
        running = true;
        return 0;
    }
    int getFrontImage(Hal::ImageSlot& image, bool, bool) override
    {
        // Emptied first, so a caller that reuses its slot does not see the previous frame again
        // once the queue has run dry.
        image = boost::none;
        if (!frames.empty()) {
            image = frames.front();
            frames.pop_front();
        }
        return result;
    }
    int skipImage() override { return 0; }
    int getSerialNumberAsHex(QString&, bool) override { return 0; }
    int writeSerialNumber(const QByteArray&) override { return 0; }
    int getUserData(std::shared_ptr<Utilities::UserData>&) override { return 0; }
    int ovtWriteHardwareData(const std::shared_ptr<Utilities::UserData>&, bool) override { return 0; }
    int cleanHardwareData(bool) override { return 0; }
    Hal::Speed getSpeed() override { return boost::none; }
    void addTrackedPose(const Hal::TrackedPose& pose) override { forwarded.push_back(pose); }
};

// Turns a device frame into a feature frame with a gray image, keeping its
// number, time, pose and labels; the hint kind comes from `hintKinds`.
class PassPreprocessor : public pipeline::PreprocessorAbstract {
public:
    // Keyed by frame number; a frame without an entry gets hint kind 0.
    std::map<int, int> hintKinds;

    std::shared_ptr<Core::CoreTypes::FeatureImage> process(Utilities::PoseImage frame) override
    {
        const auto hint = hintKinds.find(frame.frameNumber());
        return std::make_shared<Core::CoreTypes::FeatureImage>(frame.image(), frame.pose(), 0,
            frame.frameNumber(), frame.timestamp(), 5, hint == hintKinds.end() ? 0 : hint->second, nullptr,
            frame.image());
    }
    void reset() override { }
    void setGammaEnhancementEnabled(bool) override { }
};

// Gives each tracked frame the pose label and pose lined up for its number
// (label 1 and a small step by default); remembers the frames it tracked.
class ScriptedFastTrack : public Core::Registration::FastTrack::FastTrackAbstract {
public:
    std::map<int, int> labels;
    std::map<int, pose2> poses;
    std::vector<int> tracked;
    // Runs parallel to `tracked`: the same index belongs to the same frame. The pose is noted
    // before setPose overwrites it.
    std::vector<pose2> posesBeforeTracking;
    int resets = 0;

    void track(const FeatureImagePtr& image) override
    {
        const int number = image->frameNumber();
        tracked.push_back(number);
        posesBeforeTracking.push_back(image->pose().pose);
        const auto label = labels.find(number);
        const auto pose = poses.find(number);
        // Starting from the frame's own value replaces only the pose part and keeps the rest.
        Utilities::Types::Basic::CovPose covPose = image->pose();
        // The default is not added up: frames 1, 2 and 3 all end at {0.002, 0.0, 0.01}.
        covPose.pose = pose == poses.end() ? pose2{0.002, 0.0, 0.01} : pose->second;
        image->setPose(covPose, label == labels.end() ? 1 : label->second);
        image->setAuxLabel(1);
        // Shares ownership, so the last frame outlives its removal from the image queue until the
        // next track or reset.
        m_last = image;
    }
    void reset() override
    {
        ++resets;
        m_last.reset();
    }
    FeatureImagePtr getLastImage() override { return m_last; }
    std::uint32_t rollBack(unsigned) override { return 0; }
    std::wstring name() const override { return L"scripted"; }

private:
    FeatureImagePtr m_last;
};

// Answers with the frame numbers a test sets; remembers the inserts.
class ScriptedQualityTrack : public Core::Registration::QualityTrack::QualityTrackAbstract {
public:
    struct Insert {
        int frame;
        bool hotspotQuery;
    };
    std::vector<Insert> inserts;
    // Answer of lastRegisteredId. At 0, below the frame numbers the tests use, the hotspot search
    // sees no closed loop.
    int loopClosed = 0;
    int lastProcessed = 0;
    // Set to false, it makes the liftoff state end the scan instead of waiting for a touch-down.
    bool hotspots = true;
    // False: the quality track is full and refuses every frame.
    bool accepting = true;

    bool insert(Core::CoreTypes::FeatureImage& image, bool hotspotQuery) override
    {
        // A refused frame leaves no entry, so `inserts` lists accepted frames only.
        if (!accepting)
            return false;
        inserts.push_back({image.frameNumber(), hotspotQuery});
        return true;
    }
    void reset() override { }
    unsigned rollback(unsigned count) override { return count; }
    void finalize() override { }
    void cancelPending() override { }
    void dumpGraph(const QString&) override { }
    int lastRegisteredId() override { return loopClosed; }
    int lastProcessedId() override { return lastProcessed; }
    bool hasBriefSectors() override { return hotspots; }
    std::wstring name() override { return L"scripted"; }
};

// Keeps every command posted to it.
class RecordingBlender : public rendering::BlenderNull {
public:
    std::vector<rendering::Command> commands;
    bool debugItems = false;

    std::vector<int> insertedFrames() const
    {
        // Debug commands share the list with the inserts, so the kind has to be checked. The ids
        // keep their posting order, and a frame inserted twice appears twice.
        std::vector<int> frames;
        for (const rendering::Command& command : commands) {
            if (command.kind == rendering::Command::EType_InsertImage)
                frames.push_back(command.id);
        }
        return frames;
    }

    void addCommand(const rendering::Command& command) override { commands.push_back(command); }
    bool debugItemsEnabled() const override { return debugItems; }
};

// The engine core as the scan states see it; records the reported codes.
class FakeHost : public Core::ScanStateHost {
public:
    ScriptedHal halStage;
    PassPreprocessor preprocessorStage;
    ScriptedFastTrack fastTrackStage;
    // Held by pointer so that a test can reset it; qualityTrack() then returns null, as in a core
    // without this stage.
    std::unique_ptr<ScriptedQualityTrack> qualityTrackStage = std::make_unique<ScriptedQualityTrack>();
    RecordingBlender blenderStage;

    Core::ScanContext context;
    // States are built with a pointer to this host. Declared after the stages and the context, the
    // state is destroyed before them.
    std::shared_ptr<Core::ScanState> state;
    std::vector<int> reports;
    int raisedError = 0;
    int frameCounter = 0;
    bool stopRequested = false;
    bool sensorsCalibration = false;
    int rollBacks = 0;

    Hal::HalAbstract& hal() override { return halStage; }
    pipeline::PreprocessorAbstract& preprocessor() override { return preprocessorStage; }
    Core::Registration::FastTrack::FastTrackAbstract& fastTrack() override { return fastTrackStage; }
    Core::Registration::QualityTrack::QualityTrackAbstract* qualityTrack() override
    {
        return qualityTrackStage.get();
    }
    rendering::BlenderAbstract& blender() override { return blenderStage; }
    // Ignores the requested count and claims two images, which is where the 2 in the logged roll
    // back text comes from. It leaves frameCounter alone.
    unsigned rollBack(unsigned) override
    {
        ++rollBacks;
        return 2;
    }
    bool isSensorsCalibration() const override { return sensorsCalibration; }
    // The delta may be negative: the hotspot search takes the frames it drops off the count again.
    void addRegisteredFrames(int delta) override { frameCounter += delta; }
    void requestStop() override { stopRequested = true; }
    void raiseScanError(int code) override
    {
        // Keeps the first code, so a follow-up error does not hide the cause. 0 stands for no
        // error.
        if (raisedError == 0)
            raisedError = code;
        stopRequested = true;
    }
    void setScanState(std::shared_ptr<Core::ScanState> next) override
    {
        state = std::move(next);
        // The code is read from the context, not from `next`, so a report shows what the context
        // held at the moment of the switch; a later change of scanState adds no entry.
        reports.push_back(context.scanState);
    }
    // Returns a shared owner, so a caller holding the result keeps that state alive while
    // setScanState replaces it.
    std::shared_ptr<Core::ScanState> currentScanState() override { return state; }
    Core::ScanContext& scanContext() override { return context; }
};

} // namespace scanstate_test
