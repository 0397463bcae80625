/*
 * Builds HAL and fast-track chains from different policy combinations and unwraps them from the
 * outside in, to check which decorator stands at which place. While a chain is built, its
 * recorders and replayer are offered to the shared RecorderManager, whose gates decide which of
 * them become active. The manager therefore has to be set up, with its gates, dataset and
 * recording switch, before createHal() and createFastTrack() run. The replay tests add a dataset
 * folder, whose gate decides where the replayer goes in.
 */
#include "ChainTestSupport.h"
#include "FactoryTestSupport.h"

#include <device/hal/HalDummy.h>
#include <device/hal/HalImageBouncer.h>
#include <device/record/HalRecorder.h>
#include <device/record/HalReplayer.h>
#include <tracking/fasttrack/FastTrackLKM.h>
#include <tracking/fasttrack/FastTrackRecorder.h>
#include <tracking/fasttrack/FastTrackReplayer.h>

#include <gtest/gtest.h>

namespace {

using factorytest::ChainFactory;

// Gives null for a stage of another type, so an ASSERT_TRUE on the result checks the type of that
// stage as well.
template <class T> std::shared_ptr<T> as(const std::shared_ptr<Hal::HalAbstract>& hal)
{
    return std::dynamic_pointer_cast<T>(hal);
}

// Peels off one layer. A HAL that wraps nothing, or a null pointer, gives null, so nested calls
// that run past the innermost device end in a failed expectation and not in a crash.
std::shared_ptr<Hal::HalAbstract> inner(const std::shared_ptr<Hal::HalAbstract>& hal)
{
    const auto adapter = std::dynamic_pointer_cast<Hal::HalAdapter>(hal);
    return adapter ? adapter->wrappedHal() : nullptr;
}

class RecordingChainTest : public factorytest::FactoryTest {
protected:
    // The innermost device of the chains. The tests compare it by pointer, which shows that
    // nothing was slipped in between or copied.
    std::shared_ptr<Hal::HalAbstract> m_device = std::make_shared<Hal::HalDummy>(32, 24);
    std::shared_ptr<Utilities::UserData> m_userData = factorytest::makeUserData();
};

using RecordingFactory = ChainFactory<Core::ImageBouncerPolicy, Core::FastTrackPolicy, Core::RecorderPolicy,
    Core::NoReplayerPolicy>;

TEST_F(RecordingChainTest, AChainWithoutDecoratorsHandsBackWhatItWasGiven)
{
    auto manager = std::make_shared<Core::RecorderManager>(Core::ERecorderGate_Driver);
    ChainFactory<Core::NoImageBouncerPolicy, Core::FastTrackPolicy, Core::NoRecorderPolicy,
        Core::NoReplayerPolicy>
        factory(manager, nullptr);
    // With neither bouncer nor recorder there is nothing to wrap, so the very same pointer must
    // come back.
    EXPECT_EQ(factory.createHal(m_device), m_device);
    const auto fastTrack = factory.createFastTrack(m_userData);
    EXPECT_TRUE(std::dynamic_pointer_cast<Core::Registration::FastTrack::FastTrackLKM>(fastTrack));
    EXPECT_FALSE(manager->activeRecorder());
    EXPECT_TRUE(manager->recorders().empty());
    EXPECT_EQ(factory.getRecorderManager(), manager);
}

TEST_F(RecordingChainTest, RecordersWrapEveryStageAndTheGateDecidesTheActiveOne)
{
    // Runs through gates with and without a recorder. The chain looks the same each time; only the
    // choice of the active recorder changes.
    for (const int gate : {1, 2, 3, 4, 5}) {
        SCOPED_TRACE(gate);
        auto manager = std::make_shared<Core::RecorderManager>(gate);
        RecordingFactory factory(manager, nullptr);
        const auto hal = factory.createHal(m_device);
        const auto fastTrack = factory.createFastTrack(m_userData);

        // Device, gate-1 recorder, bouncer, gate-2 recorder.
        const auto bouncerRecorder = as<Hal::HalRecorder>(hal);
        ASSERT_TRUE(bouncerRecorder);
        const auto bouncer = as<Hal::HalImageBouncer>(inner(hal));
        ASSERT_TRUE(bouncer);
        const auto driverRecorder = as<Hal::HalRecorder>(inner(bouncer));
        ASSERT_TRUE(driverRecorder);
        EXPECT_EQ(inner(driverRecorder), m_device);
        const auto fastTrackRecorder = std::dynamic_pointer_cast<Core::FastTrackRecorder>(fastTrack);
        ASSERT_TRUE(fastTrackRecorder);

        EXPECT_EQ(manager->recorders().size(), 3u);
        // Stays null for gates 3 and 5, where this chain has no recorder: all three are still
        // listed, but none is active.
        std::shared_ptr<Utilities::RecorderAbstract> expected;
        if (gate == 1)
            expected = driverRecorder;
        else if (gate == 2)
            expected = bouncerRecorder;
        else if (gate == 4)
            expected = fastTrackRecorder;
        EXPECT_EQ(manager->activeRecorder(), expected);
    }
}

TEST_F(RecordingChainTest, RecordersPlacedWhileRecordingIsOffAreNotListed)
{
    auto manager = std::make_shared<Core::RecorderManager>(Core::ERecorderGate_ImageBouncer);
    manager->setRecordingEnabled(false);
    RecordingFactory factory(manager, nullptr);
    // The recorder is still part of the chain when recording is off; it is just not registered
    // with the manager.
    EXPECT_TRUE(as<Hal::HalRecorder>(factory.createHal(m_device)));
    EXPECT_TRUE(manager->recorders().empty());
    EXPECT_FALSE(manager->activeRecorder());
}

TEST_F(RecordingChainTest, TheSynthesizerRecordsOnlyTheFastTrack)
{
    // The recorder gate matches no recorder in this chain, so the fast-track recorder is listed,
    // giving a size of 1, without becoming active.
    auto manager
        = std::make_shared<Core::RecorderManager>(Core::ERecorderGate_OnlyData, Core::ERecorderGate_Driver);
    ChainFactory<Core::NoImageBouncerPolicy, Core::NoFastTrackPolicy, Core::SynthesizerRecorderPolicy,
        Core::NoReplayerPolicy>
        factory(manager, nullptr);
    EXPECT_EQ(factory.createHal(m_device), m_device);
    EXPECT_TRUE(std::dynamic_pointer_cast<Core::FastTrackRecorder>(factory.createFastTrack(m_userData)));
    EXPECT_EQ(manager->recorders().size(), 1u);
    EXPECT_FALSE(manager->activeRecorder());
}

class ReplayChainTest : public RecordingChainTest {
protected:
    // Writes a 5-frame folder for the given gate and opens it. The recorder gate is the bouncer's
    // whatever the dataset's gate is, so recording and replay can sit at different gates. The
    // information file and the frame list get the same gate, as the manager needs both to match.
    std::shared_ptr<Core::RecorderManager> loadDataset(int gate)
    {
        factorytest::DatasetLayout layout;
        layout.recorderGate = std::to_string(gate);
        layout.frameListGate = gate;
        layout.frames = 5;
        factorytest::writeDataset(m_dir.path() / "record", layout, *m_userData);
        return std::make_shared<Core::RecorderManager>(
            QString::fromStdString((m_dir.path() / "record").string()), Core::ERecorderGate_ImageBouncer,
            false);
    }

    testsupport::TempDir m_dir;
};

using ReplayFactory = ChainFactory<Core::ImageBouncerPolicy, Core::FastTrackPolicy, Core::RecorderPolicy,
    Core::ReplayerPolicy>;

TEST_F(ReplayChainTest, TheDriverReplayerSitsBetweenTheDeviceAndTheDriverRecorder)
{
    const auto manager = loadDataset(Core::ERecorderGate_Driver);
    ReplayFactory factory(manager, nullptr);
    const auto hal = factory.createHal(m_device);
    // The outermost layer is the gate-2 recorder and the next one the bouncer, so two steps
    // inwards lead to the gate-1 recorder. The replayer has to be directly below it, so that
    // replayed frames pass through the recorder and the bouncer like live ones.
    const auto driverRecorder = as<Hal::HalRecorder>(inner(inner(hal)));
    ASSERT_TRUE(driverRecorder);
    const auto replayer = as<Hal::HalReplayer>(inner(driverRecorder));
    ASSERT_TRUE(replayer);
    EXPECT_EQ(inner(replayer), m_device);
    EXPECT_EQ(replayer->frameCount(), 5u);
    EXPECT_EQ(manager->activeReplayer(), replayer);
    EXPECT_EQ(manager->frameCount(), 5);
    // Only the gate-2 recorder records for the next replay.
    EXPECT_EQ(manager->activeRecorder(),
        std::dynamic_pointer_cast<Utilities::RecorderAbstract>(as<Hal::HalRecorder>(hal)));
}

TEST_F(ReplayChainTest, TheBouncerReplayerSitsBetweenTheBouncerAndTheBouncerRecorder)
{
    const auto manager = loadDataset(Core::ERecorderGate_ImageBouncer);
    ReplayFactory factory(manager, nullptr);
    const auto hal = factory.createHal(m_device);
    // One step inwards is enough here: the replayer sits above the bouncer, since the recorded
    // images have already been through that stage.
    const auto replayer = as<Hal::HalReplayer>(inner(hal));
    ASSERT_TRUE(replayer);
    EXPECT_TRUE(as<Hal::HalImageBouncer>(inner(replayer)));
    // From the replayer the steps are bouncer, gate-1 recorder, device. A replayer at the driver
    // gate would put one more layer in between and this comparison would fail.
    EXPECT_EQ(inner(inner(inner(replayer))), m_device) << "no second replayer at the driver gate";
    EXPECT_EQ(manager->activeReplayer(), replayer);
    EXPECT_EQ(manager->frameCount(), 5);
    // The fast track is still computed when the dataset belongs to a HAL gate: its recorder must
    // not wrap a replayer.
    EXPECT_FALSE(std::dynamic_pointer_cast<Core::FastTrackReplayer>(
        std::dynamic_pointer_cast<Core::FastTrackRecorder>(factory.createFastTrack(m_userData))->wrapped()));
}

TEST_F(ReplayChainTest, AGateWithoutReplayerReplaysNothing)
{
    // The replay gate is the preprocessor's, and neither the HAL nor the fast-track chain places a
    // replayer there. Both are built, to show that no stage registers one by mistake.
    auto manager = std::make_shared<Core::RecorderManager>(
        Core::ERecorderGate_NoRecorder, Core::ERecorderGate_Preprocessor);
    ReplayFactory factory(manager, nullptr);
    factory.createHal(m_device);
    factory.createFastTrack(m_userData);
    EXPECT_FALSE(manager->activeReplayer());
    EXPECT_FALSE(manager->activeRecorder());
}

TEST_F(RecordingChainTest, ChainsNeedTheHardwareData)
{
    // Without hardware data the build itself has to fail, before a stage exists that would work
    // with a null pointer.
    RecordingFactory factory(std::make_shared<Core::RecorderManager>(0), nullptr);
    EXPECT_THROW(factory.createFastTrack(nullptr), std::invalid_argument);
    EXPECT_THROW(factory.createPreprocessor(4, nullptr, nullptr), std::invalid_argument);
}

} // namespace
