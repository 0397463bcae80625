/*
 * Checks the synthesizer, which takes the place of recorded images: it makes frames from a content
 * picture and a motion dataset. The fixture writes both folders, and a test hands them to the
 * factory before createHal() reads them. The build registers the synthesizer as the manager's
 * active replayer, and the poses of the frames it makes end up in the manager's pose list. Other
 * tests cover motion data that must stop the build and the hardware data the factory keeps for the
 * synthesizer.
 */
#include "ChainTestSupport.h"
#include "FactoryTestSupport.h"

#include <device/hal/HalDummy.h>
#include <device/record/HalSynthesizer.h>
#include <device/record/RecordingFolder.h>

#include <opencv2/imgcodecs.hpp>

#include <gtest/gtest.h>

#include <fstream>

namespace {

using Utilities::Types::Basic::CovPose;

const std::string kMotionInfo = R"({"initialPose": {"x": 0.01, "y": 0.01, "phi": 0.0}})";

using SynthesizerFactory = factorytest::ChainFactory<Core::NoImageBouncerPolicy, Core::NoFastTrackPolicy,
    Core::SynthesizerRecorderPolicy, Core::SynthesizerReplayerPolicy>;

class SynthesizerPolicyTest : public factorytest::FactoryTest {
protected:
    // The folders have to exist before the picture is written, because cv::imwrite() does not
    // create them. The random page gives the synthesizer a picture with structure all over.
    SynthesizerPolicyTest()
    {
        std::filesystem::create_directories(content());
        std::filesystem::create_directories(motion());
        cv::Mat page(600, 600, CV_8UC3);
        cv::randu(page, cv::Scalar::all(0), cv::Scalar::all(255));
        cv::imwrite((content() / "content.png").string(), page);
    }

    std::filesystem::path content() const { return m_dir / "content"; }
    std::filesystem::path motion() const { return m_dir / "motion"; }
    static QString q(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

    // Preprocessor records with covariances 1e-6 * (i + 1), fast-track
    // records moving 1 mm per frame with covariances that must not be used.
    void writeMotion(
        std::size_t preprocessorCount, std::size_t fastTrackCount, const std::string& json = kMotionInfo)
    {
        std::vector<CovPose> preprocessor, fastTrack;
        // The poses differ clearly from the fast-track ones (0.5 against 0.001), so a path taken
        // from the wrong file would be noticed.
        for (std::size_t i = 0; i < preprocessorCount; ++i)
            preprocessor.push_back(factorytest::covPose(0.5, 0.5, 0.1, 1e-6 * double(i + 1)));
        // The y step grows with the index: 0, 0.0002, 0.0004 for three frames. The covariance of
        // 9.0 is far from the preprocessor's 1e-6, so a mix-up of the two would show at once.
        for (std::size_t i = 0; i < fastTrackCount; ++i)
            fastTrack.push_back(factorytest::covPose(0.001, 0.0002 * double(i), 0.0, 9.0));
        factorytest::writeCovPoses(motion() / Hal::RecordingFiles::kPreprocessorPoses, preprocessor);
        factorytest::writeCovPoses(motion() / Hal::RecordingFiles::kFastTrackPoses, fastTrack);
        std::ofstream(motion() / "motion_info.json") << json;
    }

    std::shared_ptr<Core::RecorderManager> m_manager
        = std::make_shared<Core::RecorderManager>(Core::ERecorderGate_OnlyData, Core::ERecorderGate_Driver);
    // Has to stay below m_manager: members are initialised in the order of their declaration, and
    // the factory takes the manager in its constructor.
    SynthesizerFactory m_factory{m_manager, nullptr};
    std::shared_ptr<Hal::HalAbstract> m_device
        = std::make_shared<Hal::HalDummy>(Utilities::EMouseModel_vantor);
    testsupport::TempDir m_dir;
};

TEST_F(SynthesizerPolicyTest, SynthesizesFramesAlongTheFastTrackPathWithThePreprocessorCovariances)
{
    writeMotion(3, 3);
    // Has to come before createHal(), which throws when no folders are set.
    m_factory.setSynthesizerFolders(q(content()), q(motion()));
    const auto synthesizer = std::dynamic_pointer_cast<Hal::HalSynthesizer>(m_factory.createHal(m_device));
    ASSERT_TRUE(synthesizer);
    EXPECT_TRUE(synthesizer->hasContent());
    EXPECT_EQ(m_manager->activeReplayer(), synthesizer);
    EXPECT_EQ(m_manager->frameCount(), 3);
    EXPECT_EQ(synthesizer->frameSize(), cv::Size(750, 290));

    synthesizer->setSpeed(200);
    ASSERT_EQ(synthesizer->startVideo(), 0);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        Hal::ImageSlot frame;
        synthesizer->getFrontImage(frame, false, true);
        ASSERT_TRUE(frame);
        // Only the first frame can be compared exactly, as the later ones carry sensor noise.
        if (i == 0) {
            // The first frame carries its path step without sensor noise.
            EXPECT_DOUBLE_EQ(frame->pose().pose.x, 0.001);
            EXPECT_DOUBLE_EQ(frame->pose().pose.y, 0.0);
            // Record 0 of the preprocessor file has 1e-6 * (0 + 1). The value 9.0 here would mean
            // that the covariance came from the fast-track file.
            EXPECT_DOUBLE_EQ(frame->pose().covariance.element(0), 1e-6);
        }
        EXPECT_EQ(frame->getImage().image().mat().cols, 750);
    }
    // The true poses reach the recording control's pose list.
    EXPECT_EQ(m_manager->poses()->size(), 3u);
}

TEST_F(SynthesizerPolicyTest, ABadMotionDatasetStopsTheBuild)
{
    // A null `removed` leaves the files as written. A null `message` accepts any standard
    // exception, for cases where only the failure counts and not its wording.
    struct Case {
        const char* name;
        std::size_t preprocessor;
        std::size_t fastTrack;
        const char* removed;
        std::string json;
        const char* message;
    };
    // Each case breaks one thing. A difference of a single record, 4 against 3, is already enough
    // to refuse the dataset.
    const std::vector<Case> cases{
        {"no preprocessor poses", 3, 3, Hal::RecordingFiles::kPreprocessorPoses, "{}",
            "poseEstimation_preprocessor.txt does not exist."},
        {"no fast-track poses", 3, 3, Hal::RecordingFiles::kFastTrackPoses, "{}",
            "poseEstimation_fastTrack.txt does not exist."},
        {"lengths differ by one", 4, 3, nullptr, kMotionInfo, "Invalid motion dataset detected, aborting."},
        {"motion description not JSON", 3, 3, nullptr, "{ not json", nullptr},
        {"no motion description", 3, 3, "motion_info.json", kMotionInfo, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Writes all three files again, which also restores the one the previous case removed, so
        // the cases can share a folder.
        writeMotion(c.preprocessor, c.fastTrack, c.json);
        if (c.removed)
            std::filesystem::remove(motion() / c.removed);
        m_factory.setSynthesizerFolders(q(content()), q(motion()));
        try {
            m_factory.createHal(m_device);
            ADD_FAILURE() << "built";
        } catch (const std::exception& e) {
            if (c.message) {
                EXPECT_STREQ(e.what(), c.message);
            }
        }
        // A failed build must not leave a replayer behind. The manager is shared by all cases, so
        // one registered by mistake would show here.
        EXPECT_FALSE(m_manager->activeReplayer());
    }
}

TEST_F(SynthesizerPolicyTest, WithoutFoldersTheBuildFails)
{
    // The fixture has created both folders, but the factory was never told about them.
    EXPECT_THROW(m_factory.createHal(m_device), std::runtime_error);
}

TEST_F(SynthesizerPolicyTest, TheSynthesizerHardwareDataIsMadeOnce)
{
    const auto first = m_factory.getSynthesizerUserData();
    // Compares pointers: repeated calls must hand out the same object, so that the users of the
    // hardware data share one instance.
    EXPECT_EQ(m_factory.getSynthesizerUserData(), first);
    EXPECT_EQ(first->roiParams().roiX0(), 0);
    EXPECT_EQ(first->roiParams().roiY0(), 0);
    EXPECT_EQ(first->roiParams().width(), 750);
    EXPECT_EQ(first->roiParams().height(), 290);
    EXPECT_EQ(first->roiParams().yBaseOffset(), 0);
    EXPECT_DOUBLE_EQ(first->undistortionParams().pixelSize(), 7.1133e-05);
    // Both start at 0, so the 1.0 expected below can only have been set by the call.
    double left = 0, right = 0;
    first->sensorParams().metersPerMouseUnit(left, right);
    EXPECT_DOUBLE_EQ(left, 1.0);
    EXPECT_DOUBLE_EQ(right, 1.0);

    // An explicit call makes new hardware data in place of the kept one, and the getter hands out
    // the new object from then on.
    m_factory.createSynthesizerUserData();
    EXPECT_NE(m_factory.getSynthesizerUserData(), first);
}

} // namespace
