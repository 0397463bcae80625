/*
 * Checks which undistorter the factory creates for a kind number and which settings reach it. Kind
 * 1 gives the CPU implementation, 2 and 3 go to a replaceable GPU builder, and the other numbers
 * tried give a pass-through. The builder is process-wide state, so tests that replace it must put
 * the previous one back. A fake GPU undistorter keeps a copy of the settings it was built from,
 * which lets the tests inspect them without a graphics context.
 */
#include "preproc/undis/UndistorterFactory.h"

#include "preproc/undis/UndistorterCvBase.h"
#include "preproc/undis/UndistorterGpuBuilder.h"
#include "preproc/undis/UndistorterNull.h"

#include "undis/CalibrationFixtures.h"

#include "foundation/exceptions/EngineExceptions.h"
#include "testsupport/RecordingLog.h"
#include "testsupport/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>

namespace {

using imgproc::UndistorterAbstract;
using imgproc::UndistorterFactory;
using namespace undistortion_test;

constexpr const char* kTag = "./imgp/undis/Core.Preprocessor";

// Records what the factory switches on and sets. The factor starts at 1, so a test can tell a
// factory that never called setFactor() from one that passed on a 0.
class FakeRollingShutter : public imgproc::RollingShutterExtensionAbstract {
public:
    void setEnabled(bool enabled) override { m_enabled = enabled; }
    bool isEnabled() const override { return m_enabled; }
    void setFactor(float factor) override { m_factor = factor; }
    void apply(const double*) override { }
    float stretchValue() const override { return 1.0f; }
    float factor() const { return m_factor; }

private:
    bool m_enabled = false;
    float m_factor = 1.0f;
};

// Stands in for the GPU undistorter: what the builder was given.
class FakeGpuUndistorter : public UndistorterAbstract {
public:
    // In the initializers the outer name is the member and the inner one the parameter, so the
    // settings are copied and stay readable after the factory's own object changes.
    FakeGpuUndistorter(const UndistorterFactory& settings, int kind)
        : settings(settings)
        , kind(kind)
    {
    }
    void undistort(const Utilities::Types::Basic::SharedIplImage&,
        const Utilities::Types::Basic::SharedIplImage&) override
    {
    }
    imgproc::ImageRegion outputRegion(const imgproc::ImageRegion& region) const override { return region; }
    std::shared_ptr<imgproc::RollingShutterExtensionAbstract> rollingShutterExtension() override
    {
        return rollingShutter;
    }
    void releaseGl() override { }

    const UndistorterFactory settings;
    const int kind;
    // Handed out by rollingShutterExtension() as the same object, so a test reads here what the
    // factory did through the abstract interface.
    const std::shared_ptr<FakeRollingShutter> rollingShutter = std::make_shared<FakeRollingShutter>();
};

// Installs the fake GPU builder for one test and puts back what was there.
class FakeGpuInstalled {
public:
    // Installing a builder returns the one it replaces, which is kept for the destructor. The
    // lambda has no captures, so it holds no reference to this object.
    FakeGpuInstalled()
        : m_previous(imgproc::setUndistorterGpuBuilder([](const UndistorterFactory& settings, int kind) {
            return std::make_shared<FakeGpuUndistorter>(settings, kind);
        }))
    {
    }
    // Restoring in the destructor also covers a test that leaves early through a failed ASSERT.
    ~FakeGpuInstalled() { imgproc::setUndistorterGpuBuilder(m_previous); }

private:
    imgproc::UndistorterGpuBuilder m_previous;
};

// A complete, valid camera. The incoming rectangle {0, 0, 64, 48} turns into (0, 0, 48, 64), the
// whole frame, and the non-zero first coefficient lets a test recognise these values in the
// result.
UndistorterFactory calibratedSettings()
{
    UndistorterFactory settings;
    settings.setCameraParams(48, 64, {0, 0, 64, 48}, kIdentityTilt, {-0.1, 0, 0, 0, 0}, 50, 32, 24);
    return settings;
}

// The numbers tried surround the calibrated kinds 1 to 3. With the fake installed, a kind wrongly
// sent to the builder would come back as a FakeGpuUndistorter and fail the cast.
TEST(UndistorterFactory, KindsOutsideTheCalibratedOnesPassFramesThrough)
{
    UndistorterFactory settings = calibratedSettings();
    settings.setRollingShutterFactor(500);
    // No such file is expected to exist, and kind 1 throws for this path. Getting an undistorter
    // here shows that the pass-through kinds do not depend on the calibration.
    settings.setConfigFile("/nowhere/calibration.json");
    FakeGpuInstalled gpu;
    for (int kind : {0, 4, 5, -1, 1000}) {
        const std::shared_ptr<UndistorterAbstract> undistorter = settings.create(kind);
        EXPECT_TRUE(std::dynamic_pointer_cast<imgproc::UndistorterNull>(undistorter)) << "kind " << kind;
    }
}

TEST(UndistorterFactory, CpuKindIsBuiltFromParametersOrFromTheCalibrationFile)
{
    UndistorterFactory settings = calibratedSettings();
    const auto fromParameters = std::dynamic_pointer_cast<imgproc::UndistorterCvBase>(settings.create(1));
    ASSERT_TRUE(fromParameters);
    EXPECT_EQ(fromParameters->width(), 48);
    EXPECT_EQ(fromParameters->height(), 64);
    EXPECT_EQ(fromParameters->validRect(), (imgproc::ImageRegion{0, 0, 48, 64}));
    EXPECT_DOUBLE_EQ(fromParameters->distCoeffs().at<double>(0), -0.1);

    // With a file, its size counts and the given one plays no part.
    testsupport::TempDir dir;
    // A 1 x 1 frame cannot hold this rectangle: it would turn into (0, 1 - 64, 48, 1) = (0, -63,
    // 48, 1). Building from these parameters would be refused, so success already points to the
    // size in the file.
    settings.setCameraParams(1, 1, {0, 0, 64, 48}, kIdentityTilt, kNoDistortion, 50, 32, 24);
    settings.setConfigFile(writeFile(dir / "calibration.json", calibrationJson(48, 64, 64)));
    const auto fromFile = std::dynamic_pointer_cast<imgproc::UndistorterCvBase>(settings.create(1));
    ASSERT_TRUE(fromFile);
    EXPECT_EQ(fromFile->width(), 48);
    EXPECT_EQ(fromFile->height(), 64);
    EXPECT_EQ(fromFile->validRect(), (imgproc::ImageRegion{0, 0, 48, 64}));
}

// The CPU undistorter offers no rolling shutter extension, so the factor has nowhere to go. That
// must neither prevent construction nor log an error.
TEST(UndistorterFactory, RollingShutterFactorIsIgnoredByTheCpuKind)
{
    UndistorterFactory settings = calibratedSettings();
    settings.setRollingShutterFactor(500);
    testsupport::RecordingLog log;
    EXPECT_TRUE(std::dynamic_pointer_cast<imgproc::UndistorterCvBase>(settings.create(1)));
    EXPECT_TRUE(log.errors().empty());
}

TEST(UndistorterFactory, GpuKindsGoThroughTheInstalledBuilder)
{
    FakeGpuInstalled gpu;
    UndistorterFactory settings = calibratedSettings();
    // Copying a cv::Mat shares its pixel buffer, so equal data pointers further down prove that
    // neither the setter nor the copy of the settings cloned the images.
    const cv::Mat slope(4, 4, CV_32FC4, cv::Scalar::all(1));
    const cv::Mat intercept(4, 4, CV_32FC4, cv::Scalar::all(0));
    settings.setColorCorrectionMaps(slope, intercept);
    settings.setBinarize(true);
    // The fake never opens this path. The test only asks that create() hands the string to the
    // builder unchanged.
    settings.setConfigFile(":/undis/calibration.json");

    for (int kind : {2, 3}) {
        const auto undistorter = std::dynamic_pointer_cast<FakeGpuUndistorter>(settings.create(kind));
        ASSERT_TRUE(undistorter) << "kind " << kind;
        EXPECT_EQ(undistorter->kind, kind);
        EXPECT_TRUE(undistorter->settings.binarize());
        EXPECT_EQ(undistorter->settings.configFile(), ":/undis/calibration.json");
        EXPECT_EQ(undistorter->settings.colorSlope().data, slope.data) << "colour images must be shared";
        EXPECT_EQ(undistorter->settings.colorIntercept().data, intercept.data);
    }
}

// An unset factor and an explicit 0 must behave alike: the extension stays off and its factor
// keeps the initial 1, which means that setFactor() is not called with 0. Negative values and NaN
// count as non-zero.
TEST(UndistorterFactory, RollingShutterIsSwitchedOnByAnyNonZeroFactor)
{
    FakeGpuInstalled gpu;
    struct Case {
        std::optional<float> factor;
        bool enabled;
        float expectedFactor;
    };
    // NaN compares unequal to 0, so it switches the extension on.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const Case& c : {Case{std::nullopt, false, 1.0f}, Case{0.0f, false, 1.0f},
             Case{500.0f, true, 500.0f}, Case{-2.5f, true, -2.5f}, Case{nan, true, nan}}) {
        UndistorterFactory settings = calibratedSettings();
        if (c.factor)
            settings.setRollingShutterFactor(*c.factor);
        const auto undistorter = std::dynamic_pointer_cast<FakeGpuUndistorter>(settings.create(2));
        ASSERT_TRUE(undistorter);
        const std::string label = c.factor ? std::to_string(*c.factor) : "unset";
        EXPECT_EQ(settings.rollingShutterEnabled(), c.enabled) << label;
        EXPECT_EQ(undistorter->rollingShutter->isEnabled(), c.enabled) << label;
        // NaN is not equal even to itself, so EXPECT_EQ would fail here although the right value
        // arrived.
        if (std::isnan(c.expectedFactor))
            EXPECT_TRUE(std::isnan(undistorter->rollingShutter->factor())) << label;
        else
            EXPECT_EQ(undistorter->rollingShutter->factor(), c.expectedFactor) << label;
    }
}

// Uses EXPECT checks only, which carry on after a failure. An ASSERT would return before the last
// line and leave the later tests without the previous builder.
TEST(UndistorterFactory, GpuKindsWithoutABuilderGiveNoUndistorterAndAnError)
{
    // Empty braces install an empty builder, the state in which no GPU implementation is present.
    const imgproc::UndistorterGpuBuilder previous = imgproc::setUndistorterGpuBuilder({});
    const UndistorterFactory settings = calibratedSettings();
    for (int kind : {2, 3}) {
        testsupport::RecordingLog log;
        // The result is a null pointer and not an exception, so callers of the GPU kinds have to
        // test it.
        EXPECT_FALSE(settings.create(kind)) << "kind " << kind;
        EXPECT_TRUE(
            log.has(BaseLogger::ELevel_Error, kTag, "kind " + std::to_string(kind) + ") is not available"));
    }
    imgproc::setUndistorterGpuBuilder(previous);
}

// Unlike a missing GPU builder, bad parameters and an unreadable calibration reach the caller as
// exceptions.
TEST(UndistorterFactory, ConstructionErrorsLeaveCreate)
{
    // Left at their initial values, the settings describe no camera.
    EXPECT_THROW(UndistorterFactory().create(1), Utilities::Exceptions::BadUserDataException);

    UndistorterFactory settings = calibratedSettings();
    // The parameters set above are valid on their own. The throw shows that a named file takes
    // precedence and that create() does not fall back to them when the file is missing.
    settings.setConfigFile("/nowhere/calibration.json");
    EXPECT_THROW(settings.create(1), Utilities::Exceptions::FileNotFoundException);
}

// The settings are first moved away from their initial values, otherwise the checks would pass
// even if reset() did nothing. A setting added to the factory needs both a non-default value
// before reset() and a check after it.
TEST(UndistorterFactory, ResetRestoresTheInitialSettings)
{
    UndistorterFactory settings = calibratedSettings();
    settings.setConfigFile("calibration.json");
    settings.setColorCorrectionMaps(cv::Mat(2, 2, CV_32F), cv::Mat(2, 2, CV_32F));
    settings.setRollingShutterFactor(500);
    settings.setBinarize(true);
    settings.reset();

    EXPECT_EQ(settings.width(), 0);
    EXPECT_EQ(settings.height(), 0);
    EXPECT_EQ(settings.focalLength(), 0.0);
    EXPECT_EQ(settings.principalPointX(), 0.0);
    EXPECT_EQ(settings.principalPointY(), 0.0);
    EXPECT_FALSE(settings.binarize());
    EXPECT_FALSE(settings.rollingShutterEnabled());
    // The initial factor in the settings is 0, meaning off, while the fake extension starts at 1.
    EXPECT_EQ(settings.rollingShutterFactor(), 0.0f);
    EXPECT_EQ(settings.tiltH(), imgproc::Homography{});
    EXPECT_EQ(settings.distCoefficients(), imgproc::DistortionCoefficients{});
    EXPECT_EQ(settings.validRect(), imgproc::ImageRegion{});
    EXPECT_TRUE(settings.colorSlope().empty());
    EXPECT_TRUE(settings.colorIntercept().empty());
    EXPECT_TRUE(settings.configFile().empty());
}

} // namespace
