#include "recordsession/RecordSession.h"
#include "recordsession/SimulatedScanner.h"

#include "device/hwdata/HardwareDataSerializer.h"
#include "device/hwdata/UserData.h"
#include "device/record/RecordingFolder.h"
#include "settings/TypedSettings.h"
#include "testsupport/TempDir.h"

#include <gtest/gtest.h>

#include <QSettings>

#include <cmath>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using recordsession::SessionError;
using recordsession::SessionOptions;

// In a temporary home, so that the engine configuration read is the built-in one.
class RecordSession : public ::testing::Test {
protected:
    RecordSession()
    {
        platform::settings::setScopeFolder(QSettings::UserScope, QString());
        platform::settings::setScopeFolder(
            QSettings::SystemScope, QString::fromStdString((home.home() / "xdg-system").string()));
    }
    ~RecordSession() override { platform::settings::setScopeFolder(QSettings::SystemScope, QString()); }

    SessionOptions options(const std::string& address, int frames) const
    {
        SessionOptions options;
        options.address = address;
        options.frames = frames;
        options.out = dir.path() / "session";
        return options;
    }

    testsupport::TempHome home;
    testsupport::TempDir dir{"qp-record-session"};
};

TEST_F(RecordSession, RecordsFramesPosesAndSensorDataTheReadersLoadBack)
{
    recordsession::SimulatedScanner scanner;
    const auto summary = recordsession::recordSession(options(scanner.address(), 12));
    EXPECT_GE(summary.framesReceived, 12u); // a lift-off frame is not recorded
    EXPECT_EQ(summary.framesRecorded, 12u);
    EXPECT_FALSE(summary.serial.empty());
    EXPECT_NE(summary.product.find("(7)"), std::string::npos);
    EXPECT_GT(summary.framesPerSecond, 5.0);

    const std::string folder = summary.folder.string();
    Hal::PoseImageList frames;
    Hal::loadImageSequence(folder, Hal::RecordingFiles::kDriverPoses, frames, true);
    ASSERT_EQ(frames.size(), 12u);
    EXPECT_EQ(frames.front()->getImage().image().width(), 640);
    EXPECT_EQ(frames.front()->getImage().image().height(), 320);

    // The first frame has no pose change; the sweep moves the scanner after it.
    Hal::CovPoseList poses;
    Hal::readCovPoseFile(folder + "/" + Hal::RecordingFiles::kDriverPoses, poses);
    ASSERT_EQ(poses.size(), 12u);
    double travelled = 0.0;
    for (const auto& pose : poses)
        travelled += std::hypot(pose.pose.x, pose.pose.y);
    EXPECT_GT(travelled, 0.0);
    EXPECT_TRUE(fs::file_size(summary.folder / Hal::RecordingFiles::kSensorData) > 0);

    // What the engine's replay reads first: the recorded gate and device
    // model, and the scanner's hardware data, whose region is the frames'.
    const QSettings info(QString::fromStdString(folder + "/info.txt"), QSettings::IniFormat);
    EXPECT_EQ(info.value("RecorderGate").toString(), "1");
    EXPECT_TRUE(info.contains("MouseModel"));
    Utilities::UserData userData;
    Utilities::HardwareDataSerializer::loadFromFile(userData, QString::fromStdString(folder + "/userData.bin"));
    EXPECT_EQ(userData.roiParams().width(), 640);
    EXPECT_EQ(userData.roiParams().height(), 320);
}

TEST_F(RecordSession, FailuresAreClearErrorsThatLoseNothing)
{
    recordsession::SimulatedScanner scanner;
    // No scanner listens at this address.
    EXPECT_THROW(recordsession::recordSession(options("02:51:50:00:00:09", 3)), SessionError);

    // An older recording in the folder is kept, not mixed with a new one.
    fs::create_directories(dir.path() / "session");
    std::ofstream(dir.path() / "session" / "0000.bmp") << "older";
    EXPECT_THROW(recordsession::recordSession(options(scanner.address(), 3)), SessionError);
    EXPECT_EQ(fs::file_size(dir.path() / "session" / "0000.bmp"), 5u);

    EXPECT_THROW(recordsession::recordSession(options(scanner.address(), 0)), SessionError);
}

} // namespace
