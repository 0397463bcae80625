#include "core/ModelSetup.h"

#include "CoreFixture.h"

namespace {

using namespace coretest;
using Core::Core;

constexpr int kNone = -1; // not supported

// Every model the device layer knows, and a few it does not: the chain the
// core asks for, with and without a recorder, and the HAL it opens.
TEST(ModelSetup, eachModelHasItsChainsAndHal)
{
    const struct {
        int model;
        int combination;
        int recordingCombination;
        int halKind;
        bool takesDeviceId;
    } cases[] = {
        {0, ::Core::ECoreCombination_DeviceBouncer, ::Core::ECoreCombination_DeviceBouncerRecorder, 3, false},
        {1, ::Core::ECoreCombination_DeviceBouncer, ::Core::ECoreCombination_DeviceBouncerRecorder, 3, false},
        {2, ::Core::ECoreCombination_DeviceBouncer, ::Core::ECoreCombination_DeviceBouncerRecorder, 3, false},
        {3, ::Core::ECoreCombination_DeviceBouncer, ::Core::ECoreCombination_DeviceBouncerRecorder, 3, false},
        {4, ::Core::ECoreCombination_DeviceBouncer, ::Core::ECoreCombination_DeviceBouncerRecorder, 1, true},
        {5, kNone, kNone, kNone, false},
        {6, ::Core::ECoreCombination_DeviceGpu, ::Core::ECoreCombination_DeviceGpuRecorder, 4, false},
        {7, ::Core::ECoreCombination_DeviceBouncer, ::Core::ECoreCombination_DeviceBouncerRecorder, 2, true},
        {8, kNone, kNone, kNone, false},
        {0xFFFC, ::Core::ECoreCombination_DeviceRaw, ::Core::ECoreCombination_DeviceRaw, 0, false},
        {0xFFFD, kNone, kNone, kNone, false},
        {0xFFFE, ::Core::ECoreCombination_Synthesizer, ::Core::ECoreCombination_Synthesizer, 0, false},
        {0xFFFF, kNone, kNone, kNone, false},
        {-1, kNone, kNone, kNone, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.model);
        const ::Core::ModelSetup* setup = ::Core::modelSetup(Utilities::EMouseModel(c.model));
        if (c.combination == kNone) {
            EXPECT_EQ(setup, nullptr);
            continue;
        }
        ASSERT_NE(setup, nullptr);
        EXPECT_EQ(setup->combination, c.combination);
        EXPECT_EQ(setup->recordingCombination, c.recordingCombination);
        EXPECT_EQ(setup->halKind, c.halKind);
        EXPECT_EQ(setup->takesDeviceId, c.takesDeviceId);
    }
}

// Through the core: a model whose HAL kind has a builder here asks the
// catalogue for its chain by the recorder gate; one without is refused
// before any chain is built. The wireless scanner (4) opens a real link and
// is left to the device tests.
TEST(ModelSetup, theCoreAsksForTheModelsChainOrRefusesTheModel)
{
    const struct {
        int model;
        ::Core::ERecorderGate gate;
        int expected;
        int combination; // 0: none asked for
    } cases[] = {
        {0, ::Core::ERecorderGate_NoRecorder, Codes::CORE_UNSUPPORTED_DEVICE, 0},
        {3, ::Core::ERecorderGate_Driver, Codes::CORE_UNSUPPORTED_DEVICE, 0},
        {5, ::Core::ERecorderGate_NoRecorder, Codes::CORE_UNSUPPORTED_DEVICE, 0},
        {6, ::Core::ERecorderGate_NoRecorder, 0, ::Core::ECoreCombination_DeviceGpu},
        {6, ::Core::ERecorderGate_Driver, 0, ::Core::ECoreCombination_DeviceGpuRecorder},
        {7, ::Core::ERecorderGate_Driver, Codes::CORE_UNSUPPORTED_DEVICE, 0},
        {0xFFFC, ::Core::ERecorderGate_NoRecorder, 0, ::Core::ECoreCombination_DeviceRaw},
        {0xFFFC, ::Core::ERecorderGate_Driver, 0, ::Core::ECoreCombination_DeviceRaw},
        {0xFFFE, ::Core::ERecorderGate_Driver, 0, ::Core::ECoreCombination_Synthesizer},
        {0xFFFF, ::Core::ERecorderGate_NoRecorder, Codes::CORE_UNSUPPORTED_DEVICE, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.model) + " gate " + std::to_string(int(c.gate)));
        auto catalogue = std::make_shared<ScriptedCatalogue>();
        Core core(std::make_shared<core::Configuration>(), catalogue);
        EXPECT_EQ(core.initializeDevice(Utilities::EMouseModel(c.model), c.gate), c.expected);
        if (c.combination == 0) {
            EXPECT_TRUE(catalogue->combinations.empty());
        } else {
            EXPECT_EQ(catalogue->combinations,
                std::vector<::Core::ECoreCombination>{::Core::ECoreCombination(c.combination)});
        }
    }
}

} // namespace
