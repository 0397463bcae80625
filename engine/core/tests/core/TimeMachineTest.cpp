/*
 * Runs the time machine's rollBack against scripted collaborators and compares the number of
 * frames each of them was told to drop. A test first buffers feature images in the fast track,
 * since that number decides the expected count, then builds the machine, calls rollBack once and
 * reads what the collaborators recorded. The quality track's front end can be made to agree, to
 * disagree or be left out as a null pointer.
 */
#include "CoreTestChain.h"

#include <core/core/TimeMachine.h>
#include <device/hal/HalDummy.h>
#include <testsupport/RecordingLog.h>

#include <gtest/gtest.h>

namespace {

using coretest::CountingHal;
using coretest::RecordingBlender;
using coretest::ScriptedFastTrack;

class ScriptedFrontEnd : public Core::Registration::QualityTrack::QualityTrackAbstract {
public:
    bool insert(Core::CoreTypes::FeatureImage&, bool) override { return true; }
    void reset() override { }
    unsigned rollback(unsigned count) override
    {
        // Recorded before the answer is chosen, so a test sees the request even when the scripted
        // answer differs from it.
        requested.push_back(count);
        // A negative answer echoes the request, which means agreement with the fast track; zero or
        // more is returned as it stands.
        return answer < 0 ? count : static_cast<unsigned>(answer);
    }
    void finalize() override { }
    void cancelPending() override { }
    void dumpGraph(const QString&) override { }
    int lastRegisteredId() override { return 0; }
    int lastProcessedId() override { return 0; }
    bool hasBriefSectors() override { return false; }
    std::wstring name() override { return L"ScriptedFrontEnd"; }

    std::vector<unsigned> requested;
    int answer = -1;
};

struct RollBackCase {
    int bufferedFrames;
    unsigned expectedTaken;
};

class TimeMachineRollBack : public ::testing::TestWithParam<RollBackCase> { };

// The fast track decides how many frames go; the recorder, the quality
// track and the live image lose exactly those.
TEST_P(TimeMachineRollBack, takesTheSameFramesFromEveryStage)
{
    auto hal = std::make_shared<CountingHal>();
    auto fastTrack = std::make_shared<ScriptedFastTrack>();
    auto blender = std::make_shared<RecordingBlender>();
    ScriptedFrontEnd frontEnd;
    // Has to run before rollBack: the buffered images are what the fast track can give up.
    for (int i = 0; i < GetParam().bufferedFrames; ++i) {
        fastTrack->track(std::make_shared<Core::CoreTypes::FeatureImage>());
    }
    Core::TimeMachine machine(hal, fastTrack, &frontEnd, blender);

    EXPECT_EQ(machine.rollBack(0), GetParam().expectedTaken);
    // Comparing the whole list demands exactly one call, so with one buffered frame a roll back of
    // 0 must still be passed on.
    EXPECT_EQ(hal->rolledBack, std::vector<int>{int(GetParam().expectedTaken)});
    EXPECT_EQ(frontEnd.requested, std::vector<unsigned>{GetParam().expectedTaken});
    EXPECT_EQ(blender->removals(), std::vector<int>{int(GetParam().expectedTaken)});
}

// The expected count is one less than the buffered frames, held between 0 and 2: 2 frames give 1,
// 3 give 2, and 7 still give 2.
INSTANTIATE_TEST_SUITE_P(BufferedFrames, TimeMachineRollBack,
    ::testing::Values(
        RollBackCase{0, 0}, RollBackCase{1, 0}, RollBackCase{2, 1}, RollBackCase{3, 2}, RollBackCase{7, 2}));

TEST(TimeMachine, withoutQualityTrackReachesRecorderAndBlender)
{
    auto hal = std::make_shared<CountingHal>();
    auto fastTrack = std::make_shared<ScriptedFastTrack>();
    auto blender = std::make_shared<RecordingBlender>();
    for (int i = 0; i < 4; ++i) {
        fastTrack->track(std::make_shared<Core::CoreTypes::FeatureImage>());
    }
    Core::TimeMachine machine(hal, fastTrack, nullptr, blender);

    EXPECT_EQ(machine.rollBack(0), 2U);
    EXPECT_EQ(hal->rolledBack, std::vector<int>{2});
    EXPECT_EQ(blender->removals(), std::vector<int>{2});
}

TEST(TimeMachine, inconsistentQualityTrackIsLoggedAndTheRollBackGoesAhead)
{
    auto hal = std::make_shared<CountingHal>();
    auto fastTrack = std::make_shared<ScriptedFastTrack>();
    auto blender = std::make_shared<RecordingBlender>();
    ScriptedFrontEnd frontEnd;
    // Three buffered frames make the fast track give up 2, so an answer of 1 is a mismatch.
    frontEnd.answer = 1;
    for (int i = 0; i < 3; ++i) {
        fastTrack->track(std::make_shared<Core::CoreTypes::FeatureImage>());
    }
    Core::TimeMachine machine(hal, fastTrack, &frontEnd, blender);
    // Must exist before rollBack is called, or the error would be logged with nothing there to
    // record it.
    testsupport::RecordingLog log;

    EXPECT_EQ(machine.rollBack(0), 2U);
    EXPECT_TRUE(log.has(
        BaseLogger::ELevel_Error, "./desk/core/Core.TimaMachine", "Inconsistent rollBack btw FT and QT."));
    EXPECT_EQ(blender->removals(), std::vector<int>{2});
}

} // namespace
