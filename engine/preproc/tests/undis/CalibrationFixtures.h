/*
 * Supplies calibration constants, a calibrated undistorter that only copies its input, and helpers
 * that put a minimal calibration file on disk: calibrationJson makes the text, writeFile stores it
 * and returns the path.
 */
#pragma once

#include "preproc/undis/UndistorterJson.h"

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

namespace imgproc {
// Readable regions in test failures.
inline void PrintTo(const ImageRegion& region, std::ostream* os)
{
    *os << "(" << region.x0 << ", " << region.y0 << ", " << region.x1 << ", " << region.y1 << ")";
}
} // namespace imgproc

namespace undistortion_test {

// Nine values, row by row: the identity leaves points where they are.
constexpr imgproc::Homography kIdentityTilt = {1, 0, 0, 0, 1, 0, 0, 0, 1};
constexpr imgproc::DistortionCoefficients kNoDistortion = {0, 0, 0, 0, 0};

// The calibrated base alone, with a copying undistortMat: what the
// constructors store, without the CPU undistorter's own checks.
class CalibrationProbe : public imgproc::UndistorterJson {
public:
    using UndistorterJson::UndistorterJson;
    void undistortMat(const cv::Mat& in, cv::Mat& out) override { in.copyTo(out); }
    std::shared_ptr<imgproc::RollingShutterExtensionAbstract> rollingShutterExtension() override
    {
        return {};
    }
    void releaseGl() override { }
};

inline std::string calibrationJson(int calibWidth, int calibHeight, int halWidth)
{
    return "{ \"CameraCalibration\": { \"calibImageWidth\": " + std::to_string(calibWidth)
        + ", \"calibImageHeight\": " + std::to_string(calibHeight)
        + " }, \"MosaixConfiguration\": { \"halImageWidth\": " + std::to_string(halWidth) + " } }";
}

inline std::string writeFile(const std::filesystem::path& path, const std::string& text)
{
    // The temporary stream closes at the end of this statement, so the text is written out before
    // the path is returned; the directory must already exist.
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
}

} // namespace undistortion_test
