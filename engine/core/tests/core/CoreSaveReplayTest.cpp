/*
 * Checks the round trip from a recorded scan to a folder on disk and back into the core as a
 * replay, using scripted stages instead of a device. The central test records at the driver,
 * saves, then hands `loadRecord` to the catalogue so that the replay runs on exactly what the save
 * wrote. The table test skips the disk and feeds made-up gates and mouse models to the core, to
 * see which chain it asks for. The remaining tests cover a save with nothing recorded and a save
 * that carries synthesized poses. Hooks on the factory and the catalogue are set before the core
 * is initialized, because they run during initialization.
 */
#include "CoreFixture.h"

#include <device/hwdata/HardwareDataSerializer.h>
#include <device/record/HalRecorder.h>
#include <device/record/HalReplayer.h>
#include <device/record/RecordingFolder.h>
#include <testsupport/RecordingLog.h>
#include <testsupport/TempDir.h>

#include <QDir>
#include <QFile>
#include <QSettings>

namespace {

using namespace coretest;
using Core::Core;

// Reads a record folder the way the replay loader does: hardware data, the
// information file and the driver's frame list.
std::shared_ptr<FakeRecorderManager> loadRecord(const QString& folder, std::int32_t recorderGate, bool colour)
{
    QSettings info(folder + "/info.txt", QSettings::IniFormat);
    bool gateOk = false;
    bool modelOk = false;
    // A missing key yields an empty string, which fails to convert just like a malformed number,
    // so both end in the exception below and not in a gate of 0.
    const int gate = info.value("RecorderGate").toString().toInt(&gateOk);
    const int model = info.value("MouseModel").toString().toInt(&modelOk);
    if (!gateOk || !modelOk) {
        throw std::runtime_error("bad info file");
    }
    // The two gates differ in origin: `recorderGate` comes from the caller, for recording during
    // the replay, while `gate` comes from the file and tells where these frames were taken.
    auto manager = std::make_shared<FakeRecorderManager>(recorderGate, gate);
    manager->m_mouseModel = model;
    manager->m_userData = std::make_shared<Utilities::UserData>();
    Utilities::HardwareDataSerializer::loadFromFile(*manager->m_userData, folder + "/userData.bin");
    Hal::loadImageSequence(
        folder.toStdString(), Hal::RecordingFiles::kDriverPoses, manager->m_frames, colour);
    return manager;
}

// An empty result stands for no record folder as well as for several, so a test that needs one
// folder also fails if a save produced two.
QString onlyRecordFolder(const std::filesystem::path& directory)
{
    const QStringList entries
        = QDir(QString::fromStdString(directory.string())).entryList({"record_*"}, QDir::Dirs);
    return entries.size() == 1 ? QString::fromStdString(directory.string()) + "/" + entries.front()
                               : QString();
}

TEST_F(CoreTest, withoutRecorderNothingIsSaved)
{
    testsupport::TempDir directory;
    ASSERT_EQ(initializeScripted(), 0);
    testsupport::RecordingLog log;
    // Having nothing to save is not an error: the call returns 0 and only the warning tells the
    // difference.
    EXPECT_EQ(core.saveToDisk(directory.path().string(), false), 0);
    EXPECT_TRUE(log.has(BaseLogger::ELevel_Warning, "./desk/core/Core",
        "Cannot save images because nothing has been recorded."));
    EXPECT_TRUE(onlyRecordFolder(directory.path()).isEmpty());
}

// A scan recorded at the driver is saved as a record folder, and a replay of
// that folder registers the same frames again.
TEST_F(CoreTest, aSavedScanReplaysItsFrames)
{
    testsupport::TempDir directory;
    manager
        = std::make_shared<FakeRecorderManager>(::Core::ERecorderGate_Driver, ::Core::ERecorderGate_Driver);
    // Runs inside `createHal`. The recorder goes into both fields because `setRecordingEnabled`
    // walks `m_recorders`, while `activeRecorder()` returns the other field.
    factory->wrapHal = [this](std::shared_ptr<Hal::HalAbstract> hal) {
        auto recorder = std::make_shared<Hal::HalRecorder>(hal, Hal::HalRecorder::ERecordMode_Driver, true);
        manager->m_activeRecorder = recorder;
        manager->m_recorders = {recorder};
        return recorder;
    };
    ASSERT_EQ(initializeScripted(), 0);
    ASSERT_EQ(core.start(false), 0);
    ASSERT_TRUE(factory->blender->waitForInserted(6));
    ASSERT_EQ(core.stop(), 0);
    // Read after the stop, when the loop no longer inserts frames, so this is the final number the
    // replay has to reproduce.
    const int scanned = factory->blender->inserted();

    ASSERT_EQ(core.saveToDisk(directory.path().string(), false), 0);
    const QString folder = onlyRecordFolder(directory.path());
    ASSERT_FALSE(folder.isEmpty());
    for (const char* file :
        {"info.txt", "userData.bin", "config.xml", "poseEstimation_driver.txt", "0000.bmp"}) {
        EXPECT_TRUE(QFile::exists(folder + "/" + file)) << file;
    }
    QFile info(folder + "/info.txt");
    ASSERT_TRUE(info.open(QIODevice::ReadOnly));
    const QByteArray text = info.readAll();
    EXPECT_TRUE(text.startsWith("; MouseModel:\n;    0: EMouseModel_spindrel:\n"));
    // This last line is the one `loadRecord` reads back as the replay gate.
    EXPECT_TRUE(text.endsWith(";    5: ERecorderGate_OnlyData:\n\nRecorderGate=1"));

    catalogue->load = &loadRecord;
    catalogue->makeFactory = [](const std::shared_ptr<::Core::RecorderManagerAbstract>& recording) {
        auto replayFactory = std::make_shared<ScriptedFactory>();
        replayFactory->wrapHal = [recording](std::shared_ptr<Hal::HalAbstract> hal) {
            // The cast holds because `ScriptedCatalogue` stores and returns managers of this type
            // only, whether created or loaded.
            auto* fake = static_cast<FakeRecorderManager*>(recording.get());
            auto replayer = std::make_shared<Hal::HalReplayer>(hal, fake->m_frames);
            // Makes the replayer available through `activeReplayer()`; the frames it plays are
            // those `loadRecord` put into the manager.
            fake->m_activeReplayer = replayer;
            return replayer;
        };
        return replayFactory;
    };
    ASSERT_EQ(core.initializeReplayMode(folder, false), 0);
    EXPECT_EQ(core.getMode(), Core::EMode_Replay);
    ASSERT_EQ(catalogue->lastManager->frameCount(), scanned);
    EXPECT_EQ(core.setReplaySpeed(250), 0);
    // A replay starts one frame at a time until it is let run.
    ASSERT_EQ(core.start(false), 0);
    EXPECT_EQ(core.Play(), 0);
    ASSERT_TRUE(waitForLoopEnd(core));
    // Has to come before the rewind, since a reset of the blender sets its inserted count back to
    // 0.
    EXPECT_EQ(catalogue->lastFactory->blender->inserted(), scanned);
    EXPECT_EQ(core.stop(), 0);
    EXPECT_EQ(core.Rewind(), 0);
    EXPECT_EQ(catalogue->lastFactory->blender->resets(), 1);
}

} // namespace

namespace {

// One row of the table: the gate and model the dataset claims, the code `initializeReplayMode`
// must return and the chain it must request.
struct ReplayCase {
    int replayGate;
    int mouseModel;
    int expected;
    int combination; // 0: none asked for
};

// The chain of a replay follows the gate the frames were recorded at.
TEST(CoreReplayModes, theReplayGateChoosesTheChain)
{
    // Model 6 gets the GPU chain at gate 1 as well as gate 2, whereas model 4 gets a different
    // chain for each of gates 1, 2 and 3. Gate 4 is refused before a chain is requested.
    const std::vector<ReplayCase> cases = {
        {1, 4, 0, ::Core::ECoreCombination_ReplayDriver},
        {2, 4, 0, ::Core::ECoreCombination_ReplayBouncer},
        {1, 6, 0, ::Core::ECoreCombination_ReplayGpu},
        {2, 6, 0, ::Core::ECoreCombination_ReplayGpu},
        {3, 4, 0, ::Core::ECoreCombination_ReplayNoPreprocessor},
        {4, 4, Codes::CORE_INITIALIZATION_ERROR, 0},
    };
    for (const ReplayCase& c : cases) {
        auto catalogue = std::make_shared<ScriptedCatalogue>();
        // Ignores the folder name, so "dataset" need not exist. Capturing the row by reference
        // works because the core and catalogue live no longer than one pass of the loop.
        catalogue->load = [&c](const QString&, std::int32_t recorderGate, bool) {
            auto manager = std::make_shared<FakeRecorderManager>(recorderGate, c.replayGate);
            manager->m_mouseModel = c.mouseModel;
            manager->m_userData = std::make_shared<Utilities::UserData>();
            return manager;
        };
        Core core(std::make_shared<core::Configuration>(), catalogue);
        EXPECT_EQ(core.initializeReplayMode("dataset", true), c.expected)
            << c.replayGate << "/" << c.mouseModel;
        if (c.combination == 0) {
            // No factory was made in this case, so `lastFactory` is still null and the checks
            // further down must be skipped.
            EXPECT_TRUE(catalogue->combinations.empty());
            continue;
        }
        EXPECT_EQ(catalogue->combinations,
            std::vector<::Core::ECoreCombination>{::Core::ECoreCombination(c.combination)});
        EXPECT_EQ(core.getMode(), Core::EMode_Replay);
        // Recording during the replay as asked; the dataset's model reaches
        // the preprocessor.
        EXPECT_TRUE(catalogue->lastManager->isRecordingEnabled());
        EXPECT_EQ(catalogue->lastFactory->m_mouseModel, c.mouseModel);
        EXPECT_EQ(core.getUserData(), catalogue->lastManager->userData());
    }
}

TEST_F(CoreTest, synthesizedPosesAreSavedWithTheRecord)
{
    testsupport::TempDir directory;
    manager
        = std::make_shared<FakeRecorderManager>(::Core::ERecorderGate_OnlyData, ::Core::ERecorderGate_Driver);
    manager->m_poses->push_back({1.0, -0.5, 0.25});
    manager->m_poses->push_back({2.0, 0.0, 0.0});
    ASSERT_EQ(initializeScripted(), 0);
    ASSERT_EQ(core.saveToDisk(directory.path().string(), false), 0);
    const QString folder = onlyRecordFolder(directory.path());
    ASSERT_FALSE(folder.isEmpty());
    // Nothing recorded at the gate: no info file, but the data files.
    EXPECT_FALSE(QFile::exists(folder + "/info.txt"));
    EXPECT_TRUE(QFile::exists(folder + "/userData.bin"));
    QFile poses(folder + "/globalSynthPoses.txt");
    ASSERT_TRUE(poses.open(QIODevice::ReadOnly));
    // Each line starts with the pose's index from 0, followed by its three values with twelve
    // decimals: -0.5 in the first pose becomes -5.000000000000e-01.
    EXPECT_EQ(poses.readAll(),
        QByteArray("0 1.000000000000e+00 -5.000000000000e-01 2.500000000000e-01\n"
                   "1 2.000000000000e+00 0.000000000000e+00 0.000000000000e+00\n"));
}

} // namespace
