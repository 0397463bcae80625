// Before any Qt header: the corner detector it includes has a member named
// like a Qt keyword macro.
#include <preproc/pipeline/PreprocessorModular.h>

#include "FactoryTestSupport.h"

#include "core/core/TimeMachine.h"
#include "core/factory/CoreFactoryCatalogue.h"
#include "core/factory/RecorderManager.h"

#include <device/hal/HalDummy.h>
#include <device/hal/HalImageBouncer.h>
#include <device/record/HalRecorder.h>
#include <preproc/pipeline/PreprocessorDummy.h>
#include <tracking/fasttrack/FastTrackDummy.h>
#include <tracking/fasttrack/FastTrackLKM.h>
#include <tracking/fasttrack/FastTrackRecorder.h>
#include <tracking/qualitytrack/QualityTrackManager.h>

#include <gtest/gtest.h>

namespace {

using Core::ECoreCombination;

// Outermost to innermost decorator kinds of the HAL stack.
enum EHal { B, R }; // bouncer, recorder

// Builds the chains of the catalogue around a dummy device and looks at the concrete types that
// come out. The settings are reset around each test by the base fixture, so the expected chains
// are those of the built-in values.
class CombinationsTest : public factorytest::FactoryTest {
protected:
    // Peels the decorators off one by one, from the outermost to the device, and notes the kind of
    // each. A recorder around a bouncer around a recorder gives {R, B, R}; a bare device gives an
    // empty list.
    static std::vector<EHal> halStack(
        std::shared_ptr<Hal::HalAbstract> hal, const std::shared_ptr<Hal::HalAbstract>& device)
    {
        std::vector<EHal> stack;
        while (hal && hal != device) {
            if (std::dynamic_pointer_cast<Hal::HalRecorder>(hal))
                stack.push_back(R);
            else if (std::dynamic_pointer_cast<Hal::HalImageBouncer>(hal))
                stack.push_back(B);
            else
                ADD_FAILURE() << "unexpected decorator";
            // A layer that is no adapter has nothing to step into, so the walk ends with null
            // instead of looping on the same object.
            const auto adapter = std::dynamic_pointer_cast<Hal::HalAdapter>(hal);
            hal = adapter ? adapter->wrappedHal() : nullptr;
        }
        // Fails when the walk ran out before it met the device, which means the chain does not end
        // in the object the test handed in.
        EXPECT_EQ(hal, device);
        return stack;
    }

    Core::CoreFactoryCatalogue m_catalogue;
    std::shared_ptr<Utilities::UserData> m_userData = factorytest::makeUserData();
    std::shared_ptr<Hal::HalAbstract> m_device = std::make_shared<Hal::HalDummy>(32, 24);
};

// Takes each combination through the factory's creation calls and compares the result with one row
// of the table. The time machine comes last because it is given the stages built before it.
TEST_F(CombinationsTest, EveryModeGetsItsChain)
{
    enum EFastTrack { LKM, Dummy };
    struct Case {
        ECoreCombination combination;
        std::vector<EHal> hal;
        EFastTrack fastTrack;
        bool fastTrackRecorder;
        bool qualityTrack;
    };
    // The HAL lists read from the outside in, so the last entry sits directly on the device.
    // DeviceBouncerRecorder, for example, expects {R, B, R}: one recorder on the device, the
    // bouncer over it and a second recorder outside.
    const std::vector<Case> cases{
        {Core::ECoreCombination_DeviceBouncer, {B}, LKM, false, true},
        {Core::ECoreCombination_DeviceBouncerRecorder, {R, B, R}, LKM, true, true},
        {Core::ECoreCombination_DeviceGpu, {}, LKM, false, true},
        {Core::ECoreCombination_DeviceGpuRecorder, {R, R}, LKM, true, true},
        {Core::ECoreCombination_DeviceRaw, {}, LKM, false, true},
        {Core::ECoreCombination_ReplayDriver, {R, B, R}, LKM, true, true},
        {Core::ECoreCombination_ReplayBouncer, {R, R}, LKM, true, true},
        {Core::ECoreCombination_ReplayGpu, {R, R}, LKM, true, true},
        {Core::ECoreCombination_ReplayNoPreprocessor, {R, R}, LKM, true, true},
        {Core::ECoreCombination_Camera, {}, Dummy, false, false},
        {Core::ECoreCombination_Laser, {}, Dummy, false, false},
        {Core::ECoreCombination_SensorsCalibration, {R, R}, LKM, true, false},
    };
    for (const Case& c : cases) {
        // Adds the combination's number to failure messages, as all rows share the same checks.
        SCOPED_TRACE(static_cast<int>(c.combination));
        // Replay gate 3 keeps the replayers out: no dataset is needed.
        const auto manager
            = m_catalogue.createRecorderManager(Core::ERecorderGate_Driver, Core::ERecorderGate_Preprocessor);
        const auto factory = m_catalogue.createCoreFactory(c.combination, manager, nullptr);
        // Fatal, because the factory is dereferenced from the next line on.
        ASSERT_TRUE(factory);
        EXPECT_EQ(factory->getRecorderManager(), manager);

        const auto hal = factory->createHal(m_device);
        EXPECT_EQ(halStack(hal, m_device), c.hal);

        // Not const: when a recorder is found, the variable is replaced by the tracker inside it.
        auto fastTrack = factory->createFastTrack(m_userData);
        if (const auto recorder = std::dynamic_pointer_cast<Core::FastTrackRecorder>(fastTrack)) {
            EXPECT_TRUE(c.fastTrackRecorder);
            // Unwrapped so that the type check below sees the tracker itself; the cast would not
            // find it through the recorder.
            fastTrack = recorder->wrapped();
        } else {
            EXPECT_FALSE(c.fastTrackRecorder);
        }
        if (c.fastTrack == LKM)
            EXPECT_TRUE(std::dynamic_pointer_cast<Core::Registration::FastTrack::FastTrackLKM>(fastTrack));
        else
            EXPECT_TRUE(std::dynamic_pointer_cast<Core::Registration::FastTrack::FastTrackDummy>(fastTrack));

        const auto qualityTrack = factory->createQualityTrackManager(m_userData, nullptr);
        EXPECT_EQ(static_cast<bool>(qualityTrack), c.qualityTrack);
        // The blender is null in every row and the quality track in three of them (Camera, Laser
        // and SensorsCalibration), yet a time machine is expected each time. The next check reads
        // the innermost HAL layer: {R, B, R} expects an active recorder, {B} does not, and an
        // empty list is caught before back() is called on it.
        EXPECT_TRUE(factory->createTimeMachine(hal, fastTrack, qualityTrack, nullptr));
        // The recording at the driver gate is the active one where there is one.
        EXPECT_EQ(static_cast<bool>(manager->activeRecorder()), !c.hal.empty() && c.hal.back() == R);
    }
}

TEST_F(CombinationsTest, ChainsWithoutUndistortionPreprocessWithoutTheGpu)
{
    const auto manager = m_catalogue.createRecorderManager(0, 0);
    EXPECT_TRUE(std::dynamic_pointer_cast<pipeline::PreprocessorModular>(
        m_catalogue.createCoreFactory(Core::ECoreCombination_DeviceRaw, manager, nullptr)
            ->createPreprocessor(0xFFFC, m_userData, nullptr)));
    // The replay combination gets the dummy where the raw device chain above gets the modular
    // preprocessor, so the two must not be treated alike.
    EXPECT_TRUE(std::dynamic_pointer_cast<pipeline::PreprocessorDummy>(
        m_catalogue.createCoreFactory(Core::ECoreCombination_ReplayNoPreprocessor, manager, nullptr)
            ->createPreprocessor(4, m_userData, nullptr)));
}

TEST_F(CombinationsTest, TheSynthesizerFactoryHandsOutItsHardwareData)
{
    const auto manager
        = m_catalogue.createRecorderManager(Core::ERecorderGate_OnlyData, Core::ERecorderGate_Driver);
    // Starts out null and is filled by the factory call below, which takes it as an output
    // argument.
    std::shared_ptr<Utilities::UserData> userData;
    const auto factory = m_catalogue.createSynthesizerFactory(
        QStringLiteral("/content"), QStringLiteral("/motion"), manager, nullptr, userData);
    ASSERT_TRUE(factory);
    ASSERT_TRUE(userData);
    // The width differs from the 160 that makeUserData sets, so this hardware data comes from the
    // synthesizer call and not from the fixture.
    EXPECT_EQ(userData->roiParams().width(), 750);
    // Without a motion dataset the chain cannot be built.
    EXPECT_THROW(factory->createHal(m_device), std::runtime_error);
}

TEST_F(CombinationsTest, TheCatalogueReadsDatasetsAndRefusesStrangers)
{
    // The dataset goes into a subfolder, which leaves the parent as an existing folder without
    // dataset files of its own; the refusal below uses that parent.
    testsupport::TempDir dir;
    factorytest::writeDataset(dir.path() / "record", factorytest::DatasetLayout{}, *m_userData);
    const auto manager
        = m_catalogue.loadRecorderManager(QString::fromStdString((dir.path() / "record").string()), 2, false);
    // The default layout writes RecorderGate=1, lists its frames in the driver poses and has three
    // of them, which is where the expected gate and count come from.
    EXPECT_EQ(manager->replayGate(), Core::ERecorderGate_Driver);
    EXPECT_EQ(manager->frameCount(), 3);
    EXPECT_THROW(m_catalogue.loadRecorderManager(QString::fromStdString(dir.path().string()), 2, false),
        Utilities::Exceptions::BaseException);

    // A number that names no combination and a null manager both have to end in an exception, so
    // callers need not expect a null factory for them.
    EXPECT_THROW(m_catalogue.createCoreFactory(static_cast<ECoreCombination>(99), manager, nullptr),
        std::invalid_argument);
    EXPECT_THROW(m_catalogue.createCoreFactory(Core::ECoreCombination_DeviceRaw, nullptr, nullptr),
        std::invalid_argument);
}

} // namespace
