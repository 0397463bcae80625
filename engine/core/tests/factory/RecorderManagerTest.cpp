/*
 * Checks how a recording control lists recorders, accepts a replayer and turns a finished
 * recording or a recorded folder into the source of the next replay. The gates tie the tests
 * together: the recorder gate picks the active recorder, the replay gate picks the replayer, and a
 * dataset brings its own replay gate along. The first tests run on fakes in memory. Those on the
 * fixture write a folder first, then construct a manager on it and compare what it reports with
 * what was written. The last ones damage the folder, to tell errors raised on construction from
 * those raised when a frame is read.
 */
#include "FactoryTestSupport.h"

#include "core/factory/InvalidSettingException.h"
#include "core/factory/RecorderManager.h"

#include <device/record/DatasetFiles.h>
#include <foundation/exceptions/EngineExceptions.h>
#include <foundation/replay/ReplayerAbstract.h>

#include <gtest/gtest.h>

#include <fstream>

namespace {

using Core::RecorderManager;
using factorytest::DatasetLayout;

// Lets a test see both directions of the manager's traffic: `recording` shows whether the switch
// reached this recorder, and `frames` is what the manager can fetch through getImages(). Both save
// methods do nothing, so no test reaches the disk through it.
class FakeRecorder : public Utilities::RecorderAbstract {
public:
    PipelineImageList getImages() override { return frames; }
    void saveImages(const std::string&) override { }
    void saveData(const std::string&) override { }
    void setRecording(bool enabled) override { recording = enabled; }

    PipelineImageList frames;
    // Starts as true, so a false seen later can only come from a setRecording() call.
    bool recording = true;
};

// Needs no behaviour, since the tests only compare which replayer the manager holds.
class FakeReplayer : public Utilities::ReplayerAbstract { };

TEST(RecorderManagerTest, RegistersRecordersOnlyWhileRecordingAndMakesTheGateOneActive)
{
    // Given one gate and no dataset, the manager uses that gate for the replay too.
    RecorderManager manager(Core::ERecorderGate_ImageBouncer);
    EXPECT_EQ(manager.replayGate(), Core::ERecorderGate_ImageBouncer);
    EXPECT_EQ(manager.mouseModel(), 65535);
    ASSERT_TRUE(manager.poses());

    auto driver = std::make_shared<FakeRecorder>();
    auto bouncer = std::make_shared<FakeRecorder>();
    auto later = std::make_shared<FakeRecorder>();
    manager.addRecorder(driver, Core::ERecorderGate_Driver);
    manager.addRecorder(bouncer, Core::ERecorderGate_ImageBouncer);
    EXPECT_EQ(manager.activeRecorder(), bouncer);
    // A second recorder at the same gate takes over as the active one, but the first stays listed,
    // which gives 3 entries and not 2.
    manager.addRecorder(later, Core::ERecorderGate_ImageBouncer);
    EXPECT_EQ(manager.activeRecorder(), later);
    EXPECT_EQ(manager.recorders().size(), 3u);

    // The switch has to reach the listed recorders, the one at the driver gate included, and not
    // just the active one.
    manager.setRecordingEnabled(false);
    EXPECT_FALSE(manager.isRecordingEnabled());
    EXPECT_FALSE(driver->recording);
    EXPECT_FALSE(later->recording);
    // A recorder offered while recording is off is dropped altogether: the count stays at 3 and
    // the active recorder does not change, although the gate matches.
    auto ignored = std::make_shared<FakeRecorder>();
    manager.addRecorder(ignored, Core::ERecorderGate_ImageBouncer);
    EXPECT_EQ(manager.recorders().size(), 3u);
    EXPECT_EQ(manager.activeRecorder(), later);

    manager.setRecordingEnabled(true);
    // `bouncer` is listed but no longer active, so this shows that switching on also goes through
    // the list.
    EXPECT_TRUE(bouncer->recording);
}

TEST(RecorderManagerTest, TakesOnlyTheReplayerAtTheReplayGate)
{
    RecorderManager manager(Core::ERecorderGate_NoRecorder, Core::ERecorderGate_Driver);
    auto replayer = std::make_shared<FakeReplayer>();
    // A replayer at another gate is ignored together with its frame count, which is why the count
    // stays 0 and does not become 7.
    manager.addReplayer(replayer, Core::ERecorderGate_ImageBouncer, 7);
    EXPECT_FALSE(manager.activeReplayer());
    EXPECT_EQ(manager.frameCount(), 0);
    manager.addReplayer(replayer, Core::ERecorderGate_Driver, 7);
    EXPECT_EQ(manager.activeReplayer(), replayer);
    EXPECT_EQ(manager.frameCount(), 7);
}

TEST(RecorderManagerTest, TheLastRecordingBecomesTheNextReplayAtItsGate)
{
    // The two gates differ on purpose: the replay gate has to move from the driver to the fast
    // track once the recording is taken.
    RecorderManager manager(Core::ERecorderGate_FastTrack, Core::ERecorderGate_Driver);
    auto recorder = std::make_shared<FakeRecorder>();
    recorder->frames.push_back(factorytest::makeFrame(8, 8, 1, 0.0));
    recorder->frames.push_back(factorytest::makeFrame(8, 8, 2, 0.1));
    manager.addRecorder(recorder, Core::ERecorderGate_FastTrack);
    manager.addReplayer(std::make_shared<FakeReplayer>(), Core::ERecorderGate_Driver, 4);
    manager.poses()->resize(3);
    // Keeps the pointer from before the call, to compare it with the one the manager holds
    // afterwards.
    const auto poseList = manager.poses();

    manager.takeRecordingForReplay();
    EXPECT_EQ(manager.replayGate(), Core::ERecorderGate_FastTrack);
    EXPECT_EQ(manager.frames(), recorder->frames);
    EXPECT_FALSE(manager.activeRecorder());
    EXPECT_FALSE(manager.activeReplayer());
    EXPECT_TRUE(manager.recorders().empty());
    // The list must be emptied in place and not exchanged for a new one, or whoever holds the old
    // pointer would no longer see the manager's poses.
    EXPECT_EQ(manager.poses(), poseList);
    EXPECT_TRUE(poseList->empty());

    // With nothing recorded the dataset and the gate stay.
    manager.takeRecordingForReplay();
    // The first call left no active recorder, so the second finds nothing to take and must not
    // wipe the 2 frames already waiting for replay.
    EXPECT_EQ(manager.frames().size(), 2u);
    EXPECT_EQ(manager.replayGate(), Core::ERecorderGate_FastTrack);

    // With a count of -1 the manager reports the number of frames it holds, here the 2 taken from
    // the recorder.
    manager.addReplayer(std::make_shared<FakeReplayer>(), Core::ERecorderGate_FastTrack, -1);
    EXPECT_EQ(manager.frameCount(), 2);
    manager.clearFrames();
    EXPECT_TRUE(manager.frames().empty());
}

// Both path helpers are built from m_round, so nextFolder() moves them together, from record0 to
// record1 and so on. Call it before writing a dataset, and construct the manager before the next
// call, or the manager would look in a folder that was not written.
class RecorderManagerDatasetTest : public factorytest::FactoryTest {
protected:
    std::filesystem::path folder() const { return m_dir / ("record" + std::to_string(m_round)); }
    QString folderName() const { return QString::fromStdString(folder().string()); }
    // Each dataset in a folder of its own: QSettings caches an INI file by
    // name, size and modification time, and an information file written
    // again within the file system's clock tick at the same size would be
    // read from the cache.
    void nextFolder() { ++m_round; }

    testsupport::TempDir m_dir;
    int m_round = 0;
};

TEST_F(RecorderManagerDatasetTest, ReadsARecordedFolderAtEitherHalGate)
{
    const auto userData = factorytest::makeUserData();
    for (const int gate : {1, 2}) {
        SCOPED_TRACE(gate);
        nextFolder();
        DatasetLayout layout;
        // The gate goes in twice: as text for the information file and as a number that selects
        // the frame list. The two must agree, because the manager opens the frame list of the gate
        // it reads from the information file.
        layout.recorderGate = std::to_string(gate);
        layout.mouseModel = "7";
        layout.frameListGate = gate;
        layout.frames = 4;
        factorytest::writeDataset(folder(), layout, *userData);

        RecorderManager manager(folderName(), Core::ERecorderGate_ImageBouncer, true);
        EXPECT_EQ(manager.recorderGate(), Core::ERecorderGate_ImageBouncer);
        EXPECT_EQ(manager.replayGate(), gate);
        EXPECT_EQ(manager.mouseModel(), 7);
        EXPECT_EQ(manager.frameCount(), 4);
        EXPECT_TRUE(manager.frames().empty()) << "the images are read as the replay reaches them";
        ASSERT_TRUE(manager.recording());
        ASSERT_EQ(manager.recording()->frameCount(), 4u);
        ASSERT_TRUE(manager.userData());
        EXPECT_EQ(*manager.userData(), *userData);
        cv::Mat decoded;
        // Index 3 is the last of the 4 frames. Its x of 0.003 shows that the pose comes from that
        // frame's own entry and not from the start of the list.
        Utilities::PoseImage last = manager.recording()->readFrame(3, decoded);
        EXPECT_NEAR(last.pose().pose.x, 0.003, 1e-12);
        EXPECT_GT(last.getImage().image().mat().channels(), 1); // read in colour
    }
}

// A scan recorded during the replay of a folder is what the next replay
// plays, not the folder.
TEST_F(RecorderManagerDatasetTest, ARecordingTakenForReplayReplacesTheFolder)
{
    const auto userData = factorytest::makeUserData();
    factorytest::writeDataset(folder(), DatasetLayout{}, *userData);
    RecorderManager manager(folderName(), Core::ERecorderGate_ImageBouncer, true);
    ASSERT_TRUE(manager.recording());
    auto recorder = std::make_shared<FakeRecorder>();
    recorder->frames.push_back(factorytest::makeFrame(8, 8, 1, 0.0));
    manager.addRecorder(recorder, Core::ERecorderGate_ImageBouncer);
    manager.takeRecordingForReplay();
    // The folder's recording has to go, or the count of -1 below could be answered from the folder
    // and not from the single frame just taken.
    EXPECT_FALSE(manager.recording());
    EXPECT_EQ(manager.frames(), recorder->frames);
    manager.addReplayer(std::make_shared<FakeReplayer>(), Core::ERecorderGate_ImageBouncer, -1);
    EXPECT_EQ(manager.frameCount(), 1);
}

// What the device layer writes for the tools that record folders outside
// the engine is what the engine reads back.
TEST_F(RecorderManagerDatasetTest, ReadsTheEngineFilesTheDeviceLayerWrites)
{
    const auto userData = factorytest::makeUserData();
    for (const int gate : {Hal::DatasetGate::kDriver, Hal::DatasetGate::kImageBouncer}) {
        SCOPED_TRACE(gate);
        nextFolder();
        DatasetLayout layout;
        // The helper leaves out the information file and the hardware data, so both must come from
        // saveDatasetFiles(). The frame list and the images still come from the helper.
        layout.writeInfo = false;
        layout.writeUserData = false;
        layout.frameListGate = gate;
        factorytest::writeDataset(folder(), layout, *userData);
        Hal::saveDatasetFiles(folder().string(), *userData, 4, gate);

        RecorderManager manager(folderName(), Core::ERecorderGate_NoRecorder, true);
        EXPECT_EQ(manager.replayGate(), gate);
        EXPECT_EQ(manager.mouseModel(), 4);
        EXPECT_EQ(manager.frameCount(), layout.frames);
        ASSERT_TRUE(manager.userData());
        EXPECT_EQ(*manager.userData(), *userData);
    }
    // A target folder that does not exist is an error and is not created silently.
    EXPECT_THROW(Hal::saveDatasetInfo((folder() / "missing/folder").string(), 4, 1), std::runtime_error);
}

TEST_F(RecorderManagerDatasetTest, ABadFolderGivesAClearError)
{
    struct Case {
        const char* name;
        DatasetLayout layout;
        int code;
        std::string message;
    };
    // Starts from the default layout, which loads without error elsewhere in these tests, so a
    // case fails only through what its change breaks.
    auto with = [](auto change) {
        DatasetLayout layout;
        change(layout);
        return layout;
    };
    // The first case lacks both files yet expects the hardware data error, which fixes the order
    // of the two checks. "4x" must be refused as a whole and not read as 4. Gate "3" is a proper
    // number but still refused, since only the two HAL gates can be replayed from a folder.
    const std::vector<Case> cases{
        {"no hardware data", with([](DatasetLayout& s) {
             s.writeUserData = false;
             s.writeInfo = false;
         }),
            1002, "HardwareData .bin file is not available."},
        {"no information file", with([](DatasetLayout& s) { s.writeInfo = false; }), 1002,
            "The selected record is not valid, the info file is missing."},
        {"no gate", with([](DatasetLayout& s) { s.recorderGate.clear(); }), 6002,
            "No dataset loaded: undefined recorderGate."},
        {"gate not a number", with([](DatasetLayout& s) { s.recorderGate = "abc"; }), 6002,
            "Invalid setting in info.txt"},
        {"no model", with([](DatasetLayout& s) { s.mouseModel.clear(); }), 6002,
            "No dataset loaded: undefined device model."},
        {"model not a number", with([](DatasetLayout& s) { s.mouseModel = "4x"; }), 6002,
            "Invalid setting in info.txt"},
        {"preprocessor gate", with([](DatasetLayout& s) { s.recorderGate = "3"; }), 6002,
            "Only ERecorderGate_Driver and ERecorderGate_ImageBouncer are supported!"},
    };
    const auto userData = factorytest::makeUserData();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nextFolder();
        factorytest::writeDataset(folder(), c.layout, *userData);
        // Only the engine's own exception type is caught. Anything else leaves the test body, and
        // googletest reports it as a failure.
        try {
            RecorderManager manager(folderName(), 0, false);
            ADD_FAILURE() << "no exception";
        } catch (const Utilities::Exceptions::BaseException& e) {
            EXPECT_EQ(e.errorCode(), c.code);
            EXPECT_EQ(e.message(), c.message);
        }
    }
}

TEST_F(RecorderManagerDatasetTest, DamagedFilesAreReportedByTheirReaders)
{
    const auto userData = factorytest::makeUserData();
    // Hardware data that is no archive.
    factorytest::writeDataset(folder(), DatasetLayout{}, *userData);
    {
        // The temporary stream replaces the file's content and closes at the end of the statement,
        // so the text is on disk before the manager reads it.
        std::ofstream(folder() / "userData.bin") << "not an archive";
    }
    EXPECT_ANY_THROW(RecorderManager(folderName(), 0, false));

    // A frame list naming more frames than there are images: the missing
    // image is reported when the replay reaches it.
    nextFolder();
    factorytest::writeDataset(folder(), DatasetLayout{}, *userData);
    // The frame list still names frame 2. Construction succeeds and frame 1 can be read, so the
    // gap shows up only in readFrame(2).
    std::filesystem::remove(folder() / Hal::numberedImageName(2));
    {
        RecorderManager manager(folderName(), 0, false);
        cv::Mat decoded;
        EXPECT_NO_THROW(manager.recording()->readFrame(1, decoded));
        EXPECT_THROW(manager.recording()->readFrame(2, decoded), std::runtime_error);
    }

    // No frame list for the recorded gate.
    std::filesystem::remove(folder() / Hal::RecordingFiles::kDriverPoses);
    // Unlike a missing image, a missing frame list already stops the construction, because the
    // list is read there.
    EXPECT_THROW(RecorderManager(folderName(), 0, false), std::runtime_error);
}

} // namespace
