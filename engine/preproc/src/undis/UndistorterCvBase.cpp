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

std::string cornersText(const ImageRegion& corners)
{
    return "(" + std::to_string(corners.x0) + ", " + std::to_string(corners.y0) + ", "
        + std::to_string(corners.x1) + ", " + std::to_string(corners.y1) + ")";
}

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

void UndistorterCvBase::checkCalibration(const DistortionCoefficients& distCoefficients, double focalLength,
    double principalPointX, double principalPointY, const Homography& tiltH) const
{
    if (width() < 1 || height() < 1 || width() > kMaxFrameSide || height() > kMaxFrameSide)
        throw BadUserDataException("Undistorter frame size " + std::to_string(width()) + " x "
            + std::to_string(height()) + " is out of range (1 to " + std::to_string(kMaxFrameSide) + ")");

    const ImageRegion& rect = validRect();
    if (rect.x0 < 0 || rect.y0 < 0 || rect.x1 > width() || rect.y1 > height() || rect.x0 >= rect.x1
        || rect.y0 >= rect.y1)
        throw BadUserDataException("Valid rectangle " + cornersText(rect) + " is empty or leaves the "
            + std::to_string(width()) + " x " + std::to_string(height()) + " undistorter frame");

    bool finite
        = std::isfinite(focalLength) && std::isfinite(principalPointX) && std::isfinite(principalPointY);
    for (double value : distCoefficients)
        finite = finite && std::isfinite(value);
    for (double value : tiltH)
        finite = finite && std::isfinite(value);
    if (!finite)
        throw BadUserDataException("Camera calibration holds a value that is not a finite number");
    if (!(focalLength > 0.0))
        throw BadUserDataException("Focal length " + std::to_string(focalLength) + " is not positive");
    if (cv::countNonZero(imgToRay()) == 0)
        throw BadUserDataException("Tilt homography is singular");
}

void UndistorterCvBase::buildMaps()
{
    const int rows = width();
    const int columns = height();
    m_mapU.create(rows, columns, CV_32FC1);
    m_mapV.create(rows, columns, CV_32FC1);

    const cv::Matx33d ray = imgToRay();
    const cv::Matx33d camera = cameraMatrix();
    const cv::Mat_<double> coefficients = distCoeffs();
    const double k1 = coefficients(0), k2 = coefficients(1), p1 = coefficients(2), p2 = coefficients(3),
                 k3 = coefficients(4);

    for (int r = 0; r < rows; ++r) {
        float* u = m_mapU.ptr<float>(r);
        float* v = m_mapV.ptr<float>(r);
        for (int c = 0; c < columns; ++c) {
            const cv::Vec3d q = ray * cv::Vec3d(c, r, 1.0);
            const double x = q[0] / q[2];
            const double y = q[1] / q[2];

            // Brown-Conrady with five coefficients, as OpenCV defines it.
            const double r2 = x * x + y * y;
            const double radial = 1.0 + k1 * r2 + k2 * r2 * r2 + k3 * r2 * r2 * r2;
            const double xd = x * radial + 2.0 * p1 * x * y + p2 * (r2 + 2.0 * x * x);
            const double yd = y * radial + p1 * (r2 + 2.0 * y * y) + 2.0 * p2 * x * y;

            // Only the first two rows: the lens model's output already lies
            // on the image plane.
            const double uc = camera(0, 0) * xd + camera(0, 1) * yd + camera(0, 2);
            const double vc = camera(1, 0) * xd + camera(1, 1) * yd + camera(1, 2);
            const bool valid = std::isfinite(uc) && std::isfinite(vc);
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
