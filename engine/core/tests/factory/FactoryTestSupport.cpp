/*
 * Prepares the settings, the hardware data and the files on disk that the factory tests build
 * their chains from. The fixture first points the settings scopes at folders for the test run,
 * then puts the process-wide sets back to factory values around each test. The builders return
 * data with known numbers, and the dataset writer combines them into a folder of images, poses and
 * hardware data.
 */
#include "FactoryTestSupport.h"

#include <device/hwdata/HardwareDataSerializer.h>
#include <device/record/RecordingFolder.h>
#include <foundation/frame/SharedIplImage.h>

#include <QSettings>

#include <opencv2/core/core_c.h>
#include <opencv2/imgcodecs.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace factorytest {

void FactoryTest::SetUpTestSuite()
{
    // The stores live in the run's private home (CoreTestHome.cpp), which is
    // removed when the run ends; the machine-wide scope is pointed at an
    // empty folder inside it.
    const char* home = std::getenv("HOME");
    // Leaves the function when HOME is unset; a null pointer must not reach the path built from it
    // below.
    ASSERT_NE(home, nullptr);
    platform::settings::setScopeFolder(QSettings::UserScope, QString());
    platform::settings::setScopeFolder(QSettings::SystemScope,
        QString::fromStdString((std::filesystem::path(home) / "xdg-system").string()));
}

// The three sets are shared by the whole process, so a value that one test changes would otherwise
// still apply in the next. Any further set that tests change has to be reset here too.
void FactoryTest::resetSettings()
{
    Core::processCoreSet()->resetToFactoryDefaults();
    Core::processVisSet()->resetToFactoryDefaults();
    Utilities::ConfigManager::instance()->getConfigDriver()->resetToFactoryDefaults();
}

void FactoryTest::setCore(const Utilities::ConfigKey& key, const QVariant& value)
{
    Core::processCoreSet()->set(key, value, false);
}

void FactoryTest::setDriver(const Utilities::ConfigKey& key, const QVariant& value)
{
    Utilities::ConfigManager::instance()->getConfigDriver()->set(key, value, false);
}

// Each parameter group is fetched into a local, changed and stored back; without the set call the
// change would stay in the local. With the 160 x 120 region, the four different clip offsets let a
// test notice two swapped sides.
std::shared_ptr<Utilities::UserData> makeUserData(int product)
{
    auto userData = std::make_shared<Utilities::UserData>();
    Utilities::RoiParams roi = userData->roiParams();
    roi.setRoi(0, 0, 160, 120);
    userData->setRoiParams(roi);
    Utilities::ColorParams colour = userData->colorParams();
    colour.setClipOffset({4, 6, 8, 10});
    userData->setColorParams(colour);
    Utilities::UndistortionParams undistortion = userData->undistortionParams();
    undistortion.setPixelSize(1e-4);
    userData->setUndistortionParams(undistortion);
    Utilities::InfoParams info = userData->infoParams();
    info.setProduct(product);
    userData->setInfoParams(info);
    return userData;
}

std::shared_ptr<Utilities::PoseImage> makeFrame(int width, int height, int value, double x)
{
    IplImage* image = cvCreateImage(cvSize(width, height), IPL_DEPTH_8U, 1);
    // A newly created image has undefined pixels, so they are filled before the frame is used.
    cvSet(image, cvScalarAll(value));
    Utilities::Types::Basic::CovPose pose;
    pose.pose.x = x;
    return std::make_shared<Utilities::PoseImage>(
        Utilities::Types::Basic::SharedIplImage(image), pose, 0, 0, 0, 0, false, nullptr);
}

// Fills elements 0, 2 and 5, where a row-packed lower triangle keeps its diagonal. A varianceX of
// 1e-8 gives 1e-8 twice and 1e-9 in the last one.
Utilities::Types::Basic::CovPose covPose(double x, double y, double phi, double varianceX)
{
    Utilities::Types::Basic::CovPose pose;
    pose.pose.x = x;
    pose.pose.y = y;
    pose.pose.phi = phi;
    pose.covariance.element(0) = varianceX;
    pose.covariance.element(2) = varianceX;
    pose.covariance.element(5) = varianceX / 10;
    return pose;
}

void writeCovPoses(
    const std::filesystem::path& path, const std::vector<Utilities::Types::Basic::CovPose>& poses)
{
    std::ofstream out(path);
    // Seventeen significant digits let a double survive the trip through text unchanged.
    out.precision(17);
    out << "cov_poses\n" << poses.size() << '\n';
    for (const auto& p : poses) {
        // One line holds nine numbers: x, y and phi, then the six covariance elements.
        out << p.pose.x << ' ' << p.pose.y << ' ' << p.pose.phi;
        for (std::size_t k = 0; k < 6; ++k)
            out << ' ' << p.covariance.element(k);
        out << '\n';
    }
}

void writeDataset(
    const std::filesystem::path& folder, const DatasetLayout& layout, const Utilities::UserData& userData)
{
    // Comes first because the file streams and the image writer do not create folders.
    std::filesystem::create_directories(folder);
    if (layout.writeUserData)
        Utilities::HardwareDataSerializer::saveToFile(
            userData, QString::fromStdString((folder / "userData.bin").string()));
    if (layout.writeInfo) {
        std::ofstream info(folder / "info.txt");
        info << "; recorded by the factory tests\n";
        if (!layout.recorderGate.empty())
            info << "RecorderGate=" << layout.recorderGate << '\n';
        if (!layout.mouseModel.empty())
            info << "MouseModel=" << layout.mouseModel << '\n';
    }
    std::vector<Utilities::Types::Basic::CovPose> poses;
    // Image and pose both follow the index, so frames can be told apart: frame 2 has 20 in its
    // first channel and x = 0.002.
    for (int i = 0; i < layout.frames; ++i) {
        cv::imwrite((folder / Hal::numberedImageName(static_cast<std::uint64_t>(i))).string(),
            cv::Mat(24, 32, CV_8UC3, cv::Scalar(10 * i, 20, 30)));
        poses.push_back(covPose(0.001 * i, 0.0, 0.0, 1e-8));
    }
    // Only gate 2 selects the image bouncer's list; any other value ends in the driver's. With
    // zero frames the list is still written, with a count of 0.
    writeCovPoses(folder
            / (layout.frameListGate == 2 ? Hal::RecordingFiles::kImageBouncerPoses
                                         : Hal::RecordingFiles::kDriverPoses),
        poses);
}

} // namespace factorytest
