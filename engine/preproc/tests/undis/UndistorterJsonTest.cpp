// The property tree's JSON reader still declares Boost's old global placeholders.
#define BOOST_BIND_GLOBAL_PLACEHOLDERS
#include "preproc/undis/UndistorterJson.h"
#include "preproc/undis/UndistorterCvBase.h"

#include "undis/CalibrationFixtures.h"

#include "foundation/exceptions/EngineExceptions.h"
#include "testsupport/RecordingLog.h"
#include "testsupport/TempDir.h"

#include <gtest/gtest.h>

#include <boost/property_tree/exceptions.hpp>
#include <boost/property_tree/json_parser.hpp>

#include <functional>
#include <string>

namespace {

using imgproc::ImageRegion;
using namespace undistortion_test;
namespace pt = boost::property_tree;

// The tag of the missing-file warning, which is not the one the GPU undistorter logs its errors
// under.
constexpr const char* kTag = "./imgp/undis/Core.Preprocessor";
const ImageRegion kIncoming = {10, 20, 630, 460};

TEST(UndistorterJson, ParameterConstructorTurnsTheRectangleUnclamped)
{
    // The axes change places and the new y range is counted back from the height: 640 - 630 = 10
    // and 640 - 10 = 630.
    CalibrationProbe fits(480, 640, kIncoming, kIdentityTilt, kNoDistortion, 1, 0, 0);
    EXPECT_EQ(fits.validRect(), (ImageRegion{20, 10, 460, 630}));
    EXPECT_EQ(fits.width(), 480);
    EXPECT_EQ(fits.height(), 640);

    // With a height of 480 the same rule gives 480 - 630 = -150 and 480 - 10 = 470. The negative
    // edge is kept, so users of validRect() cannot take it to lie inside the frame.
    CalibrationProbe overhangs(480, 480, kIncoming, kIdentityTilt, kNoDistortion, 1, 0, 0);
    EXPECT_EQ(overhangs.validRect(), (ImageRegion{20, -150, 460, 470}));
}

TEST(UndistorterJson, MatricesComeFromTheCalibration)
{
    const imgproc::Homography tilt = {2, 0, 0, 0, 4, 0, 0, 0, 1};
    // The last three numbers are the focal length and the centre, which land in the camera matrix
    // as 10 on the diagonal and (3, 5) in the last column.
    CalibrationProbe probe(48, 64, kIncoming, tilt, {0.1, 0.2, 0.3, 0.4, 0.5}, 10, 3, 5);
    const cv::Matx33d camera(10, 0, 3, 0, 10, 5, 0, 0, 1);
    EXPECT_EQ(cv::norm(probe.cameraMatrix(), cv::Mat(camera)), 0.0);
    EXPECT_EQ(cv::norm(probe.distCoeffs(), cv::Mat(cv::Matx<double, 1, 5>(0.1, 0.2, 0.3, 0.4, 0.5))), 0.0);
    // A ray matrix maps a pixel of the tilted image to its normalised ray.
    const cv::Vec3d ray = cv::Matx33d(probe.imgToRay()) * cv::Vec3d(2 * 13, 4 * 15, 1);
    // Undoing the tilt turns (26, 60) into (13, 15), and the camera gives (13 - 3) / 10 = 1 and
    // (15 - 5) / 10 = 1. The vector is homogeneous, hence the division by its third component.
    EXPECT_NEAR(ray[0] / ray[2], 1.0, 1e-12);
    EXPECT_NEAR(ray[1] / ray[2], 1.0, 1e-12);

    // A tilt of zeros has no inverse; the ray matrix is then all zeros and construction still
    // succeeds.
    CalibrationProbe singular(48, 64, kIncoming, {}, kNoDistortion, 10, 3, 5);
    EXPECT_EQ(cv::countNonZero(singular.imgToRay()), 0);
}

// What the file constructor makes of a calibration file's content.
struct FileCase {
    // Also becomes the suffix of the test's name, so it has to be unique and made of letters and
    // digits.
    const char* name;
    std::string content;
    int width; // -1 with `failure` set
    int height;
    ImageRegion validRect;
    // Checks the exception the content must raise; empty when it must load.
    std::function<void(const std::function<void()>&)> failure;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// FileCase; without it a failing case would be printed as raw bytes.
void PrintTo(const FileCase& c, std::ostream* os)
{
    *os << c.name;
}

// Makes a checker that runs the build and demands this exception type, with both the fragment and
// the file's name in its text. An exception of another type is not caught here and fails the test
// in the framework.
template <typename Exception>
std::function<void(const std::function<void()>&)> raises(const std::string& fragment)
{
    // The fragment is captured by value because the checker is stored in the test parameters and
    // runs long after raises() has returned.
    return [fragment](const std::function<void()>& build) {
        try {
            build();
            ADD_FAILURE() << "loaded";
        } catch (const Exception& error) {
            const std::string text = error.what();
            EXPECT_NE(text.find(fragment), std::string::npos) << text;
            EXPECT_NE(text.find("calibration.json"), std::string::npos) << "the file is not named: " << text;
        }
    };
}

class UndistorterJsonFile : public testing::TestWithParam<FileCase> { };

TEST_P(UndistorterJsonFile, ReadsSizeAndTurnsTheRectangleOnlyForItsOwnSensor)
{
    const FileCase& c = GetParam();
    testsupport::TempDir dir;
    const std::string path = writeFile(dir / "calibration.json", c.content);
    // Wrapped in a lambda so that construction happens inside the checker's try block.
    const auto build = [&] { CalibrationProbe(kIncoming, kIdentityTilt, kNoDistortion, path, 1, 0, 0); };
    if (c.failure) {
        c.failure(build);
        return;
    }
    CalibrationProbe probe(kIncoming, kIdentityTilt, kNoDistortion, path, 1, 0, 0);
    EXPECT_EQ(probe.width(), c.width);
    EXPECT_EQ(probe.height(), c.height);
    EXPECT_EQ(probe.validRect(), c.validRect);
    EXPECT_FALSE(probe.calibrationFileMissing());
    // The argument does not matter: the region covers the full frame, height first because it is
    // in the incoming frame's axes.
    EXPECT_EQ(probe.outputRegion({}), (imgproc::ImageRegion{0, 0, c.height, c.width}));
}

// The first two cases differ only in the last number given to calibrationJson: 640 turns the
// rectangle, 752 leaves it as it came. The failing ones cover text that does not parse, a key that
// is absent, and values that are no whole number, each with its own exception type.
INSTANTIATE_TEST_SUITE_P(Cases, UndistorterJsonFile,
    testing::Values(
        FileCase{"OwnSensorTurns", calibrationJson(480, 640, 640), 480, 640, {20, 10, 460, 630}, {}},
        FileCase{"OtherSensorKeepsTheRectangle", calibrationJson(480, 640, 752), 480, 640, kIncoming, {}},
        FileCase{"ByteOrderMark", "\xEF\xBB\xBF" + calibrationJson(480, 640, 640), 480, 640,
            {20, 10, 460, 630}, {}},
        FileCase{"SyntaxError", "{ \"CameraCalibration\": { \"calibImageWidth\": 480, ", -1, -1, {},
            raises<pt::json_parser_error>("")},
        FileCase{"MissingKey",
            "{ \"CameraCalibration\": { \"calibImageWidth\": 480, \"calibImageHeight\": 640 } }", -1, -1, {},
            raises<pt::ptree_bad_path>("MosaixConfiguration.halImageWidth")},
        FileCase{"FractionalValue",
            "{ \"CameraCalibration\": { \"calibImageWidth\": 480.5, \"calibImageHeight\": 640 },"
            " \"MosaixConfiguration\": { \"halImageWidth\": 640 } }",
            -1, -1, {}, raises<pt::ptree_bad_data>("CameraCalibration.calibImageWidth is not an integer")},
        FileCase{"ObjectForValue",
            "{ \"CameraCalibration\": { \"calibImageWidth\": 480, \"calibImageHeight\": { \"x\": 1 } },"
            " \"MosaixConfiguration\": { \"halImageWidth\": 640 } }",
            -1, -1, {}, raises<pt::ptree_bad_data>("CameraCalibration.calibImageHeight is not an integer")},
        FileCase{"Empty", "", -1, -1, {}, raises<pt::json_parser_error>("")}),
    [](const testing::TestParamInfo<FileCase>& info) { return std::string(info.param.name); });

TEST(UndistorterJson, UnreadableFileWarnsAndLeavesTheSizeUnknown)
{
    testsupport::TempDir dir;
    // An absent file, a directory and an absent resource all count as no calibration, not as a
    // broken one.
    for (const std::string& path :
        {(dir / "absent.json").string(), dir.path().string(), std::string(":/undis/absent.json")}) {
        testsupport::RecordingLog log;
        CalibrationProbe probe(kIncoming, kIdentityTilt, kNoDistortion, path, 1, 0, 0);
        EXPECT_TRUE(probe.calibrationFileMissing()) << path;
        EXPECT_EQ(probe.width(), -1);
        EXPECT_EQ(probe.height(), -1);
        // Without a height there is nothing to turn the rectangle by, so it stays as given.
        EXPECT_EQ(probe.validRect(), kIncoming);
        EXPECT_TRUE(
            log.has(BaseLogger::ELevel_Warning, kTag, "No calibration (json) file found at '" + path + "'"));

        // The CPU undistorter cannot build maps without a size, and says why.
        try {
            // The same path that only warns above is an error here, and the exception has to name
            // it.
            imgproc::UndistorterCvBase cpu(kIncoming, kIdentityTilt, kNoDistortion, path, 1, 0, 0);
            ADD_FAILURE() << "built without a calibration from " << path;
        } catch (const Utilities::Exceptions::FileNotFoundException& error) {
            EXPECT_NE(error.message().find(path), std::string::npos) << error.message();
        }
    }
}

TEST(UndistorterJson, CalibrationFileCanBeACompiledInResource)
{
    // Qt's ":/" prefix addresses a resource built into the program; the result equals that of the
    // OwnSensorTurns case.
    CalibrationProbe probe(kIncoming, kIdentityTilt, kNoDistortion, ":/undis/calibration.json", 1, 0, 0);
    EXPECT_FALSE(probe.calibrationFileMissing());
    EXPECT_EQ(probe.width(), 480);
    EXPECT_EQ(probe.height(), 640);
    EXPECT_EQ(probe.validRect(), (ImageRegion{20, 10, 460, 630}));
}

TEST(UndistorterJson, CpuUndistorterRefusesAFileSizeOutOfRange)
{
    testsupport::TempDir dir;
    // The file reads well but gives a width of 0, so the error is about bad data and not about a
    // missing file.
    const std::string path = writeFile(dir / "calibration.json", calibrationJson(0, 640, 640));
    EXPECT_THROW(imgproc::UndistorterCvBase(kIncoming, kIdentityTilt, kNoDistortion, path, 100, 0, 0),
        Utilities::Exceptions::BadUserDataException);
}

} // namespace
