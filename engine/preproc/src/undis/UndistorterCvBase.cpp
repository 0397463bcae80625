#include "preproc/undis/UndistorterCvBase.h"

#include "foundation/exceptions/EngineExceptions.h"

#include <opencv2/imgproc.hpp>

#include <cmath>
#include <string>

namespace imgproc {

namespace {

using Utilities::Exceptions::BadUserDataException;

// Source coordinate for a cell whose ray does not meet the image plane
// (q2 = 0 on the horizon of the tilt): far enough outside any input that
// bilinear sampling reads only the black border.
constexpr float kOutside = -16.0f;

} // namespace

UndistorterCvBase::UndistorterCvBase(int width, int height, const ImageRegion& validRect,
    const Homography& tiltH, const DistortionCoefficients& distCoefficients, double focalLength,
    double principalPointX, double principalPointY)
    : UndistorterJson(
        width, height, validRect, tiltH, distCoefficients, focalLength, principalPointX, principalPointY)
{
    checkCalibration(distCoefficients, focalLength, principalPointX, principalPointY, tiltH);
    buildMaps();
}

UndistorterCvBase::UndistorterCvBase(const ImageRegion& validRect, const Homography& tiltH,
    const DistortionCoefficients& distCoefficients, const std::string& path, double focalLength,
    double principalPointX, double principalPointY)
    : UndistorterJson(validRect, tiltH, distCoefficients, path, focalLength, principalPointX, principalPointY)
{
    if (calibrationFileMissing())
        throw Utilities::Exceptions::FileNotFoundException(
            "No calibration file at '" + path + "': the CPU undistorter has no frame size");
    checkCalibration(distCoefficients, focalLength, principalPointX, principalPointY, tiltH);
    buildMaps();
}

UndistorterCvBase::~UndistorterCvBase() = default;

void UndistorterCvBase::buildMaps()
{
    const int rows = width();
    const int columns = height();
    m_mapU.create(rows, columns, CV_32FC1);
    m_mapV.create(rows, columns, CV_32FC1);

    for (int r = 0; r < rows; ++r) {
        float* u = m_mapU.ptr<float>(r);
        float* v = m_mapV.ptr<float>(r);
        for (int c = 0; c < columns; ++c) {
            double uc = 0.0;
            double vc = 0.0;
            const bool valid = sourceOf(c, r, uc, vc);
            u[c] = valid ? float(uc) : kOutside;
            v[c] = valid ? float(vc) : kOutside;
        }
    }

    // The calibration frame has x and y exchanged against the undistorter's
    // frame: the source column is the calibration v, the source row its u.
    cv::Mat columnsOfSource;
    cv::Mat rowsOfSource;
    cv::transpose(m_mapV, columnsOfSource);
    cv::transpose(m_mapU, rowsOfSource);
    const ImageRegion& rect = validRect();
    const cv::Rect crop(rect.x0, rect.y0, rect.x1 - rect.x0, rect.y1 - rect.y0);
    m_remapX = columnsOfSource(crop);
    m_remapY = rowsOfSource(crop);
}

void UndistorterCvBase::undistortMat(const cv::Mat& in, cv::Mat& out)
{
    cv::remap(in, out, m_remapX, m_remapY, cv::INTER_LINEAR, cv::BORDER_CONSTANT, cv::Scalar::all(0));
}

std::shared_ptr<RollingShutterExtensionAbstract> UndistorterCvBase::rollingShutterExtension()
{
    return {};
}

void UndistorterCvBase::releaseGl()
{
}

} // namespace imgproc
