#pragma once

#include "preproc/undis/UndistorterJson.h"

#include <opencv2/core/mat.hpp>

namespace imgproc {

// The CPU undistorter. The whole correction (tilt, lens model, camera
// matrix, the quarter turn and the crop to the valid rectangle) is baked
// into per-pixel source coordinates once, at construction; every frame then
// costs one cv::remap with bilinear interpolation, black outside the input.
//
// Construction refuses a calibration it cannot build maps from, with
// Utilities::Exceptions::FileNotFoundException when the calibration file
// cannot be opened and Utilities::Exceptions::BadUserDataException for a
// frame size out of range, a valid rectangle that is empty or reaches
// outside the frame, a focal length that is not positive, or a value that
// is not finite. Errors of the calibration file's content are those of
// UndistorterJson.
//
// After construction the object is immutable; concurrent undistortMat
// calls only read the maps.
class UndistorterCvBase : public UndistorterJson {
public:
    UndistorterCvBase(int width, int height, const ImageRegion& validRect, const Homography& tiltH,
        const DistortionCoefficients& distCoefficients, double focalLength, double principalPointX,
        double principalPointY);
    UndistorterCvBase(const ImageRegion& validRect, const Homography& tiltH,
        const DistortionCoefficients& distCoefficients, const std::string& path, double focalLength,
        double principalPointX, double principalPointY);
    ~UndistorterCvBase() override;

    // out becomes the valid rectangle's size, (x1 - x0) columns by (y1 - y0)
    // rows, with in's type; it is written in place when it already has them
    // and reallocated otherwise. Images cv::remap cannot handle raise its
    // exception.
    void undistortMat(const cv::Mat& in, cv::Mat& out) override;
    std::shared_ptr<RollingShutterExtensionAbstract> rollingShutterExtension() override;
    void releaseGl() override;

    // Source column and source row of every output pixel, as cv::remap reads
    // them: views into the transposed grid maps, cropped to the valid
    // rectangle.
    const cv::Mat& remapX() const { return m_remapX; }
    const cv::Mat& remapY() const { return m_remapY; }

private:
    void buildMaps();

    // Calibration-frame coordinates of the source point of each cell of the
    // undistorter's frame: width() rows by height() columns.
    cv::Mat m_mapU;
    cv::Mat m_mapV;
    cv::Mat m_remapX;
    cv::Mat m_remapY;
};

} // namespace imgproc
