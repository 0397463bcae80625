// The pipelined road against the scan loop's single-threaded step: the same
// frames through the same scan states must give the same poses, in the same
// order, to the blender, the quality track and the device layer.
#include "ScanStateFakes.h"

#include <core/core/OffState.h>
#include <core/core/ScanPass.h>
#include <core/core/ScanRoad.h>
#include <core/core/ScanningState.h>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace scanstate_test;
using Core::ScanState;

namespace {

// A HAL that also counts what the engine gives back.
class CountingHal : public ScriptedHal {
public:
    int skipped = 0;
    std::vector<int> rolledBack;
    int skipImage() override
    {
        ++skipped;
        return 0;
    }
    int rollBack(int images) override
    {
        rolledBack.push_back(images);
        return images;
    }
};

// A preprocessor with memory, as the real one has (its threshold
// controller): each frame's pose carries a count of the frames seen before,
// so a frame preprocessed out of turn shows in every pose after it.
class SequencePreprocessor : public pipeline::PreprocessorAbstract {
public:
    std::vector<int> processed;
    std::set<std::thread::id> threads;
    std::map<int, int> hintKinds;
    std::shared_ptr<Core::CoreTypes::FeatureImage> process(Utilities::PoseImage frame) override
    {
        processed.push_back(frame.frameNumber());
        threads.insert(std::this_thread::get_id());
        Utilities::Types::Basic::CovPose pose = frame.pose();
        pose.pose.x += 0.0001 * double(processed.size());
        const auto hint = hintKinds.find(frame.frameNumber());
        return std::make_shared<Core::CoreTypes::FeatureImage>(frame.image(), pose, 0, frame.frameNumber(),
            frame.timestamp(), 5, hint == hintKinds.end() ? 0 : hint->second, nullptr, frame.image());
    }
    void reset() override { processed.clear(); }
    void setGammaEnhancementEnabled(bool) override { }
};

// A fast track with memory: every pose adds to the one before, and frames
// listed in `unmatched` find no match.
class ChainingFastTrack : public Core::Registration::FastTrack::FastTrackAbstract {
public:
    std::set<int> unmatched;
    void track(const FeatureImagePtr& image) override
    {
        Utilities::Types::Basic::CovPose pose = image->pose();
        if (m_last)
            pose.pose.x += m_last->pose().pose.x;
        const bool matched = unmatched.count(image->frameNumber()) == 0;
        image->setPose(pose,
            matched ? Core::Registration::FastTrack::EPoseLabel_BinaryDescriptors
                    : Core::Registration::FastTrack::EPoseLabel_NotMeasured);
        m_last = image;
    }
    void reset() override { m_last.reset(); }
    FeatureImagePtr getLastImage() override { return m_last; }
    std::uint32_t rollBack(unsigned) override { return 0; }
    std::wstring name() const override { return L"chaining"; }

private:
    FeatureImagePtr m_last;
};

// The engine core as the scan states see it, with or without the road, as
// the core hands its states the road's HAL and preprocessor.
class RoadHost : public FakeHost {
public:
    explicit RoadHost(bool pipelined)
        : halShared(std::shared_ptr<CountingHal>(), &countingHal)
        , preprocessorShared(std::shared_ptr<SequencePreprocessor>(), &sequence)
    {
        if (pipelined)
            road = std::make_unique<Core::ScanRoad>(halShared, preprocessorShared);
    }
    ~RoadHost() override { road.reset(); }

    Hal::HalAbstract& hal() override { return road ? road->hal() : countingHal; }
    pipeline::PreprocessorAbstract& preprocessor() override { return road ? road->preprocessor() : sequence; }
    Core::Registration::FastTrack::FastTrackAbstract& fastTrack() override { return chaining; }
    unsigned rollBack(unsigned count) override
    {
        if (road)
            road->giveBack();
        return FakeHost::rollBack(count);
    }

    int pass()
    {
        Core::ScanPass scanPass;
        return Core::runOnePass(*this, false, scanPass, road.get());
    }

    CountingHal countingHal;
    SequencePreprocessor sequence;
    ChainingFastTrack chaining;
    std::shared_ptr<Hal::HalAbstract> halShared;
    std::shared_ptr<pipeline::PreprocessorAbstract> preprocessorShared;
    std::unique_ptr<Core::ScanRoad> road;
};

struct RoadRun {
    std::vector<int> inserted;
    std::vector<double> insertedX;
    std::vector<int> qualityTrack;
    std::vector<int> forwarded;
    std::vector<int> reports;
    std::vector<int> processed;
    std::size_t threads = 0;
    int skipped = 0;
};

// Frames 1 to `count`, lifted off at `liftOff` (up to `touchDown`), through
// as many passes as the serial loop needs.
RoadRun scan(bool pipelined, int count, int liftOff, int touchDown, std::set<int> unmatched = {})
{
    RoadHost host(pipelined);
    host.chaining.unmatched = std::move(unmatched);
    for (int number = 1; number <= count; ++number) {
        const bool lifted = number >= liftOff && number < touchDown;
        host.countingHal.frames.push_back(
            deviceFrame(number, lifted ? liftedLabels() : Hal::FrameLabels{}, {0.001 * number, 0.0, 0.0}));
    }
    // The quality track finds the place again at the touch-down.
    host.qualityTrackStage->loopClosed = touchDown;
    host.qualityTrackStage->lastProcessed = touchDown;
    host.state = std::make_shared<Core::OffState>(&host);
    host.state->changeState(ScanState::EScanState_Scanning);
    for (int pass = 0; pass < 3 * count && !host.stopRequested; ++pass)
        host.pass();
    host.road.reset();

    RoadRun run;
    for (const rendering::Command& command : host.blenderStage.commands)
        if (command.kind == rendering::Command::EType_InsertImage) {
            run.inserted.push_back(command.id);
            run.insertedX.push_back(command.pose.x);
        }
    for (const auto& insert : host.qualityTrackStage->inserts)
        run.qualityTrack.push_back(insert.frame);
    for (const Hal::TrackedPose& pose : host.countingHal.forwarded)
        run.forwarded.push_back(pose.lastSampleId);
    run.reports = host.reports;
    run.processed = host.sequence.processed;
    run.threads = host.sequence.threads.size();
    run.skipped = host.countingHal.skipped;
    return run;
}

TEST(ScanRoad, PipelinedRoadGivesTheSinglePassesPosesInTheirOrder)
{
    struct Case {
        const char* what;
        int count;
        int liftOff;
        int touchDown;
    };
    const Case cases[] = {
        {"a plain sweep", 40, 1000, 1000},
        {"a lift-off and a touch-down", 40, 15, 20},
        {"a lift-off at the second frame", 12, 2, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RoadRun serial = scan(false, c.count, c.liftOff, c.touchDown);
        const RoadRun pipelined = scan(true, c.count, c.liftOff, c.touchDown);
        ASSERT_FALSE(serial.inserted.empty());
        EXPECT_EQ(pipelined.inserted, serial.inserted);
        EXPECT_EQ(pipelined.insertedX, serial.insertedX);
        EXPECT_EQ(pipelined.qualityTrack, serial.qualityTrack);
        EXPECT_EQ(pipelined.forwarded, serial.forwarded);
        EXPECT_EQ(pipelined.reports, serial.reports);
        EXPECT_EQ(pipelined.processed, serial.processed);
        EXPECT_EQ(pipelined.skipped, serial.skipped);
        // The road did preprocess ahead, on the stage's thread.
        EXPECT_EQ(serial.threads, 1U);
        EXPECT_EQ(pipelined.threads, 2U);
    }
}

TEST(ScanRoad, AFrameFetchedAheadOfABookBorderLiftOffGoesBackToTheDevice)
{
    // Frame 10 lies on the book border and matches nothing: the scan state
    // lifts off while frame 11 is already fetched.
    RoadHost host(true);
    host.sequence.hintKinds[10] = 1;
    host.chaining.unmatched = {10};
    for (int number = 1; number <= 14; ++number)
        host.countingHal.frames.push_back(deviceFrame(number));
    host.state = std::make_shared<Core::OffState>(&host);
    host.state->changeState(ScanState::EScanState_Scanning);
    // Ten passes register frames 1 to 10.
    for (int pass = 0; pass < 10; ++pass)
        host.pass();
    ASSERT_EQ(host.context.stateType, ScanState::EScanState_Liftoff);
    // Skipped and taken back from the device layer's recorder, never registered.
    ASSERT_FALSE(host.countingHal.rolledBack.empty());
    EXPECT_EQ(host.countingHal.rolledBack.front(), 1);
    EXPECT_EQ(host.countingHal.skipped, 11);
    std::vector<int> expected;
    for (int number = 1; number <= 10; ++number)
        expected.push_back(number);
    EXPECT_EQ(host.blenderStage.insertedFrames(), expected);
    EXPECT_FALSE(host.road->holding());
}

TEST(ScanRoad, FailureOfAFramePreprocessedAheadReachesItsOwnPass)
{
    class Failing : public SequencePreprocessor {
    public:
        std::shared_ptr<Core::CoreTypes::FeatureImage> process(Utilities::PoseImage frame) override
        {
            if (frame.frameNumber() == 3)
                throw std::runtime_error("frame 3 cannot be read");
            return SequencePreprocessor::process(std::move(frame));
        }
    };
    auto failing = std::make_shared<Failing>();
    auto hal = std::make_shared<CountingHal>();
    for (int number = 1; number <= 5; ++number)
        hal->frames.push_back(deviceFrame(number));
    Core::ScanRoad road(hal, failing);
    Hal::ImageSlot frame;
    ASSERT_EQ(road.hal().getFrontImage(frame, false, true), 0);
    road.preprocessor().process(*frame);
    road.lookAhead(); // frame 2, preprocessed on the stage's thread
    road.hal().getFrontImage(frame, false, true);
    EXPECT_EQ(frame->frameNumber(), 2);
    EXPECT_EQ(road.preprocessor().process(*frame)->frameNumber(), 2);
    road.lookAhead(); // frame 3 fails there
    road.hal().getFrontImage(frame, false, true);
    EXPECT_THROW(road.preprocessor().process(*frame), std::runtime_error);
    road.hal().getFrontImage(frame, false, true);
    EXPECT_EQ(road.preprocessor().process(*frame)->frameNumber(), 4);
    EXPECT_EQ(failing->processed, (std::vector<int>{1, 2, 4}));
}

} // namespace
