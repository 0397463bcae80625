/*
 * Checks how the core moves between its states: which calls it refuses, what each way of
 * initialising builds, and what remains after a failure. The fixture's core runs on a scripted
 * factory that can be told to fail at a named stage and that records what it was asked for. The
 * mode tests make their own cores over a scripted catalogue, which records the chain combinations
 * requested. Refusals are checked by return code and state, and mostly by the logged message as
 * well, so rewording a message in the core breaks these tests.
 */
#include "CoreFixture.h"

#include <testsupport/RecordingLog.h>

#include <functional>

namespace {

using namespace coretest;
using Core::Core;

const char* const kTag = "./desk/core/Core";

// One refused call with the code and log line it must give. A null message means that only the
// code and the state are checked.
struct WrongStateCase {
    const char* name;
    std::function<int(Core&)> call;
    int expected;
    const char* message;
    int level = BaseLogger::ELevel_Error;
};

// Every operation in the wrong state refuses and says so.
TEST_F(CoreTest, operationsOnAnUninitialisedCoreAreRefused)
{
    // Two kinds of refusal are mixed here: calls that need another state, and replay calls that
    // need another mode and so give CORE_WRONG_MODE_ERROR. The level matters too, since some
    // refusals are logged as warnings and not as errors.
    const std::vector<WrongStateCase> cases = {
        {"start", [](Core& c) { return c.start(false); }, Codes::CORE_WRONG_STATE_ERROR,
            "Could not start the core. Please set the core in standby state first! Aborting."},
        {"stop", [](Core& c) { return c.stop(); }, Codes::CORE_WRONG_STATE_ERROR,
            "Only a running core can be stopped! Aborting."},
        {"reset", [](Core& c) { return c.reset(true); }, Codes::CORE_WRONG_STATE_ERROR,
            "Set the core in standby state before calling reset()! Aborting."},
        {"finalize", [](Core& c) { return c.finalize(); }, Codes::CORE_WRONG_STATE_ERROR,
            "Set the core into standby state before calling 'finalize'.", BaseLogger::ELevel_Warning},
        {"saveToDisk", [](Core& c) { return c.saveToDisk("/nonexistent", false); },
            Codes::CORE_WRONG_STATE_ERROR, "Set the core into standby state before calling 'finalize'.",
            BaseLogger::ELevel_Warning},
        {"draw",
            [](Core& c) {
                return c.draw({100, 100, 0}, true);
            },
            Codes::CORE_WRONG_STATE_ERROR, "Initialize the core before start drawing. Aborting."},
        {"serial",
            [](Core& c) {
                QString s;
                return c.getSerialNumberAsHex(s);
            },
            Codes::CORE_WRONG_STATE_ERROR, nullptr},
        {"Play", [](Core& c) { return c.Play(); }, Codes::CORE_WRONG_MODE_ERROR,
            "Set the core in ReplayMode before calling Play().", BaseLogger::ELevel_Warning},
        {"Pause", [](Core& c) { return c.Pause(); }, Codes::CORE_WRONG_MODE_ERROR,
            "Set the core in ReplayMode before calling Pause().", BaseLogger::ELevel_Warning},
        {"Forward", [](Core& c) { return c.Forward(2); }, Codes::CORE_WRONG_MODE_ERROR,
            "Set the core in ReplayMode before calling Forward().", BaseLogger::ELevel_Warning},
        {"Rewind", [](Core& c) { return c.Rewind(); }, Codes::CORE_WRONG_MODE_ERROR,
            "Set the core in ReplayMode before calling Rewind().", BaseLogger::ELevel_Warning},
        {"setReplaySpeed", [](Core& c) { return c.setReplaySpeed(50); }, Codes::CORE_WRONG_MODE_ERROR,
            "Set the core in ReplayMode before calling setReplaySpeed().", BaseLogger::ELevel_Warning},
        {"firmware", [](Core& c) { return c.getFirmwareVersion(); }, Codes::CORE_GENERIC_ERROR, nullptr},
        {"connection callback", [](Core& c) { return c.setConnectionEventCallback({}); },
            Codes::CORE_GENERIC_ERROR, "Core takes care of this callback"},
    };
    for (const WrongStateCase& c : cases) {
        // A new log for each case, so that a message from an earlier case cannot satisfy a later
        // one.
        testsupport::RecordingLog log;
        EXPECT_EQ(c.call(core), c.expected) << c.name;
        if (c.message) {
            EXPECT_TRUE(log.has(c.level, kTag, c.message)) << c.name;
        }
        // Besides checking the refusal, this protects the next case, which uses the same core and
        // relies on it being uninitialised.
        EXPECT_EQ(core.getCoreState(), Core::EState_Uninitialized) << c.name;
    }
}

// The same core goes through all cases while its scan runs, so a refused call that stopped the
// scan or rebuilt the chain would show in the state check. The stop() at the end must succeed,
// which it does only on a running core.
TEST_F(CoreTest, operationsOnARunningCoreAreRefused)
{
    ASSERT_EQ(initializeScripted(), 0);
    ASSERT_EQ(core.start(false), 0);
    const std::vector<WrongStateCase> cases = {
        {"start", [](Core& c) { return c.start(true); }, Codes::CORE_WRONG_STATE_ERROR,
            "Could not start the core. Please set the core in standby state first! Aborting."},
        {"initialize",
            [this](Core& c) { return c.initialize(dummyHalFactory(), factory, Core::EMode_Device); },
            Codes::CORE_WRONG_STATE_ERROR, "Cannot initialize a running core. Aborting"},
        {"replay", [](Core& c) { return c.initializeReplayMode(); }, Codes::CORE_WRONG_STATE_ERROR,
            "Cannot initialize a running core. Aborting"},
        {"reset", [](Core& c) { return c.reset(false); }, Codes::CORE_WRONG_STATE_ERROR,
            "Set the core in standby state before calling reset()! Aborting."},
    };
    for (const WrongStateCase& c : cases) {
        testsupport::RecordingLog log;
        EXPECT_EQ(c.call(core), c.expected) << c.name;
        EXPECT_TRUE(log.has(BaseLogger::ELevel_Error, kTag, c.message)) << c.name;
        EXPECT_EQ(core.getCoreState(), Core::EState_Running) << c.name;
    }
    testsupport::RecordingLog log;
    // Checked by code alone here; the uninitialised case above also checks the warnings.
    EXPECT_EQ(core.finalize(), Codes::CORE_WRONG_STATE_ERROR);
    EXPECT_EQ(core.saveToDisk("/nonexistent", false), Codes::CORE_WRONG_STATE_ERROR);
    EXPECT_EQ(core.stop(), 0);
}

TEST_F(CoreTest, initializeBuildsTheChainInOrderAndEntersStandby)
{
    // Created before the initialisation, so that its closing message is caught.
    testsupport::RecordingLog log;
    ASSERT_EQ(initializeScripted(), 0);
    EXPECT_EQ(core.getCoreState(), Core::EState_Standby);
    EXPECT_EQ(core.getMode(), Core::EMode_Device);
    // No painter type was set, and the factory is then asked for type 1.
    EXPECT_EQ(factory->m_painterType, 1);
    EXPECT_TRUE(factory->m_openedHal->isOpen());
    EXPECT_TRUE(log.has(BaseLogger::ELevel_Info, kTag,
        "Leaving initialize(HalFactory::Pointer driverFactory, CoreFactoryPointer coreFactory, EMode "
        "coreMode)"));
    // The dummy's hardware data is the core's now.
    EXPECT_GT(core.getImageWidth(), 0);
    EXPECT_GT(core.getPixelSize(), 0.0);
}

TEST_F(CoreTest, aStageThatCannotBeBuiltFailsTheInitialisationAndKeepsTheState)
{
    // The stages can be tried in a row on one core because a failed initialisation leaves it
    // uninitialised, ready for another attempt.
    for (const char* stage : {"hal", "preprocessor", "fasttrack", "blender"}) {
        factory->failAt = stage;
        testsupport::RecordingLog log;
        EXPECT_EQ(initializeScripted(), Codes::CORE_INITIALIZATION_ERROR) << stage;
        // The expected text ends inside the quoted reason, so one string serves every stage.
        EXPECT_TRUE(log.has(BaseLogger::ELevel_Error, kTag, "Failed to build the pipeline: 'no")) << stage;
        EXPECT_EQ(core.getCoreState(), Core::EState_Uninitialized) << stage;
    }
    // With the scripted failure switched off, the missing blender alone has to make the
    // initialisation fail.
    factory->failAt.clear();
    factory->blender.reset();
    EXPECT_EQ(initializeScripted(), Codes::CORE_INITIALIZATION_ERROR);
}

// The steps depend on each other: type 2 is set before the initialisation and only remembered,
// type 3 is set in standby and built immediately, and the last two calls start from that blender.
TEST_F(CoreTest, thePainterTypeChoosesTheBlenderAtInitialisationAndInStandby)
{
    core.setPainterType(2);
    ASSERT_EQ(initializeScripted(), 0);
    EXPECT_EQ(factory->m_painterType, 2);

    // In standby a different kind is built at once, with the stages it feeds.
    EXPECT_EQ(core.setPainterType(3), 0);
    EXPECT_EQ(factory->m_painterType, 3);
    EXPECT_EQ(core.painterType(), 3);

    // Automatic keeps what is there.
    factory->m_painterType = -1;
    // The -1 written into the factory's record just before would be overwritten by a build, so
    // finding it afterwards shows that type 0 asked for no blender.
    EXPECT_EQ(core.setPainterType(0), 0);
    EXPECT_EQ(factory->m_painterType, -1);

    // A blender that cannot be built leaves the core with the one it has.
    factory->failAt = "blender";
    testsupport::RecordingLog log;
    // Unlike a failed initialisation, a failed change in standby leaves the core in standby.
    EXPECT_EQ(core.setPainterType(2), Codes::CORE_INITIALIZATION_ERROR);
    EXPECT_TRUE(log.has(BaseLogger::ELevel_Error, kTag, "Cannot change the painter type to 2"));
    EXPECT_EQ(core.getCoreState(), Core::EState_Standby);
    EXPECT_TRUE(core.getBoundingBox() == std::nullopt);
}

// The fallbacks differ by type, so callers have to test for the right one: -1 for sizes and the
// subsampling factor, 0xFFFF for product and odm, four zeros for the clip offsets, and an empty
// value for the speed and the pixel bounding box.
TEST_F(CoreTest, accessorsWithoutDeviceDataWarnAndGiveTheirFallbacks)
{
    testsupport::RecordingLog log;
    EXPECT_EQ(core.getImageWidth(), -1);
    EXPECT_EQ(core.getImageHeight(), -1);
    EXPECT_EQ(core.getPixelSize(), -1.0);
    EXPECT_EQ(core.getClipOffsets(), (QList<int>{0, 0, 0, 0}));
    EXPECT_EQ(core.getProduct(), 0xFFFF);
    EXPECT_EQ(core.getOdm(), 0xFFFF);
    EXPECT_FALSE(core.getSpeed());
    EXPECT_FALSE(core.getPixelBoundingBox());
    EXPECT_EQ(core.getLiveSubsamplingFactor(), -1.0f);
    EXPECT_TRUE(log.has(BaseLogger::ELevel_Warning, kTag, "Cannot get image size from un-initialized core."));
    EXPECT_TRUE(
        log.has(BaseLogger::ELevel_Warning, kTag, "Cannot get clip offsets from uninitialized core."));
    // Shutting down an uninitialised core succeeds, whereas finalize() and stop() are refused in
    // that state.
    EXPECT_EQ(core.shutdown(), 0);
    EXPECT_EQ(core.getCoreState(), Core::EState_Uninitialized);
}

// The expected outcome of one way to initialise. A combination of 0 also selects the checks for a
// refusal: no chain requested and the core still uninitialised.
struct ModeCase {
    const char* name;
    std::function<int(Core&)> call;
    int expected;
    int combination; // 0: none asked for
    int mode;
};

// Each mode asks the catalogue for its chain; devices the core cannot open
// are refused before any chain is built.
TEST(CoreModes, eachModeInitialisesWithItsChain)
{
    const std::vector<ModeCase> cases = {
        {"raw device",
            [](Core& c) {
                return c.initializeDevice(Utilities::EMouseModel(0xFFFC), ::Core::ERecorderGate_Driver);
            },
            0, ::Core::ECoreCombination_DeviceRaw, Core::EMode_Device},
        {"synthesized device",
            [](Core& c) {
                // The chain is the synthesizer's but the mode stays EMode_Device: the mode follows
                // the initialising call, not the chain. The synthesizer case below gets the same
                // chain with its own mode.
                return c.initializeDevice(Utilities::EMouseModel(0xFFFE), ::Core::ERecorderGate_NoRecorder);
            },
            0, ::Core::ECoreCombination_Synthesizer, Core::EMode_Device},
        {"model without builder",
            [](Core& c) {
                return c.initializeDevice(Utilities::EMouseModel(0), ::Core::ERecorderGate_NoRecorder);
            },
            Codes::CORE_UNSUPPORTED_DEVICE, 0, Core::EMode_None},
        {"unknown model",
            [](Core& c) {
                return c.initializeDevice(Utilities::EMouseModel(5), ::Core::ERecorderGate_NoRecorder);
            },
            Codes::CORE_UNSUPPORTED_DEVICE, 0, Core::EMode_None},
        {"camera",
            [](Core& c) { return c.initializeCameraMode(dummyHalFactory(), ::Core::ERecorderGate_Driver); },
            0, ::Core::ECoreCombination_Camera, Core::EMode_Camera},
        {"camera behind the bouncer",
            [](Core& c) {
                // The case before makes this call with the driver gate and succeeds, so the gate
                // alone causes the refusal.
                return c.initializeCameraMode(dummyHalFactory(), ::Core::ERecorderGate_ImageBouncer);
            },
            Codes::CORE_UNSUPPORTED_DEVICE, 0, Core::EMode_None},
        {"laser", [](Core& c) { return c.initializeLaserMode(dummyHalFactory()); }, 0,
            ::Core::ECoreCombination_Laser, Core::EMode_Laser},
        {"sensors calibration", [](Core& c) { return c.initializeSensorsCalibrationMode(dummyHalFactory()); },
            0, ::Core::ECoreCombination_SensorsCalibration, Core::EMode_SensorsCalibration},
        {"synthesizer", [](Core& c) { return c.initializeSynthesizerMode("content", "motion"); }, 0,
            ::Core::ECoreCombination_Synthesizer, Core::EMode_Synthesizer},
        {"unreadable dataset", [](Core& c) { return c.initializeReplayMode("/nonexistent", false); },
            Codes::CORE_INITIALIZATION_ERROR, 0, Core::EMode_None},
    };
    for (const ModeCase& c : cases) {
        // A new catalogue and core for each case: the list of combinations then holds this case's
        // requests only, and a refused call is seen to leave the mode at EMode_None.
        auto catalogue = std::make_shared<ScriptedCatalogue>();
        Core core(std::make_shared<core::Configuration>(), catalogue);
        EXPECT_EQ(c.call(core), c.expected) << c.name;
        EXPECT_EQ(core.getMode(), c.mode) << c.name;
        if (c.combination == 0) {
            EXPECT_TRUE(catalogue->combinations.empty()) << c.name;
            EXPECT_EQ(core.getCoreState(), Core::EState_Uninitialized) << c.name;
        } else {
            // The whole list is compared, so a second request, or one for another chain, fails as
            // well.
            EXPECT_EQ(catalogue->combinations,
                std::vector<::Core::ECoreCombination>{::Core::ECoreCombination(c.combination)})
                << c.name;
            EXPECT_EQ(core.getCoreState(), Core::EState_Standby) << c.name;
        }
    }
}

TEST(CoreModes, aSecondInitialisationReplacesEveryStage)
{
    auto catalogue = std::make_shared<ScriptedCatalogue>();
    Core core(std::make_shared<core::Configuration>(), catalogue);
    ASSERT_EQ(core.initializeLaserMode(dummyHalFactory()), 0);
    // Holding the first factory keeps its blender reachable after the core has moved on. That
    // blender's count is read at the end, where 1 means the factory's own pointer is the last; any
    // stage of the old chain still holding it would raise the number.
    const auto first = catalogue->lastFactory;
    ASSERT_EQ(core.initializeLaserMode(dummyHalFactory()), 0);
    // Makes sure that the catalogue really made a second factory; otherwise the count below would
    // be taken from the chain in use.
    EXPECT_NE(catalogue->lastFactory, first);
    // Only the new chain is held: the first blender has no owner but the test.
    EXPECT_EQ(first->blender.use_count(), 1);
}

} // namespace
