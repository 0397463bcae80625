#pragma once

#include "preproc/undis/UndistorterAbstract.h"

#include <opencv2/core/mat.hpp>

#include <array>
#include <cstdint>
#include <string>

namespace imgproc {

// A 3x3 homography, row-major.
using Homography = std::array<double, 9>;
// Brown-Conrady lens distortion: k1, k2, p1, p2, k3.
using DistortionCoefficients = std::array<double, 5>;

// The calibrated base of the real undistorters: the size of the
// undistorter's frame, its valid rectangle and the three matrices of the
// camera model.
//
// Three frames meet here. The incoming frame is what the device's region of
// interest shows. The undistorter's frame is the incoming frame turned by a
// quarter: a point (x, y) of the incoming frame lies at (y, H - x), H being
// the height of the undistorter's frame; the images handed to undistort()
// are in it, width() columns by height() rows. The calibration frame is the
// undistorter's frame with x and y exchanged; the camera matrix, the ray
// matrix and the lens model work in it.
//
// The calibration comes either as parameters or from a JSON file with the
// integer keys "CameraCalibration.calibImageWidth",
// "CameraCalibration.calibImageHeight" and "MosaixConfiguration.halImageWidth".
class UndistorterJson : public UndistorterAbstract {
public:
    // validRect is given in the incoming frame and stored turned into the
    // undistorter's frame, unclamped: (y0, height - x1, y1, height - x0).
    UndistorterJson(int width, int height, const ImageRegion& validRect, const Homography& tiltH,
        const DistortionCoefficients& distCoefficients, double focalLength, double principalPointX,
        double principalPointY);
    // Reads the frame size from the calibration file at path (Qt resource
    // paths such as ":/name.json" work). validRect is turned into the
    // undistorter's frame only when the file's halImageWidth equals its
    // calibImageHeight, i.e. when the rectangle was given in the incoming
    // frame of that very sensor.
    //
    // A file that cannot be opened logs a warning and leaves the size at
    // -1 by -1 (see calibrationFileMissing()). Malformed JSON, or a key that
    // is missing or holds no integer, throws the property tree's exception
    // (json_parser_error, ptree_bad_path, ptree_bad_data) naming the file.
    UndistorterJson(const ImageRegion& validRect, const Homography& tiltH,
        const DistortionCoefficients& distCoefficients, const std::string& path, double focalLength,
        double principalPointX, double principalPointY);
    ~UndistorterJson() override;

    // Views both images as matrices (honouring their regions of interest)
    // and runs undistortMat on them. The result reaches out only when out
    // already has the size and type the undistorter produces; otherwise out
    // is left as it was and an error is logged.
    void undistort(const Utilities::Types::Basic::SharedIplImage& in,
        const Utilities::Types::Basic::SharedIplImage& out) override;
    // As undistort(), through undistortMatWithGray with gray's matrix.
    bool undistortWithGray(const Utilities::Types::Basic::SharedIplImage& in,
        const Utilities::Types::Basic::SharedIplImage& out,
        const Utilities::Types::Basic::SharedIplImage& gray) override;
    // The whole calibrated area of the device image, (0, 0, height, width):
    // the argument plays no part.
    ImageRegion outputRegion(const ImageRegion& region) const override;

    virtual void undistortMat(const cv::Mat& in, cv::Mat& out) = 0;
    // undistortMat, and the gray image of out written into gray (which is
    // never reallocated) where the undistorter makes it in the same pass:
    // true then. Here: undistortMat alone, false.
    virtual bool undistortMatWithGray(const cv::Mat& in, cv::Mat& out, cv::Mat& gray);

    int width() const { return m_width; }
    int height() const { return m_height; }
    // In the undistorter's frame.
    const ImageRegion& validRect() const { return m_validRect; }
    // inverse(cameraMatrix) * inverse(tiltH), 3x3 CV_64F.
    const cv::Mat& imgToRay() const { return m_imgToRay; }
    // f, 0, cx / 0, f, cy / 0, 0, 1, 3x3 CV_64F.
    const cv::Mat& cameraMatrix() const { return m_cameraMatrix; }
    // k1, k2, p1, p2, k3, 1x5 CV_64F.
    const cv::Mat& distCoeffs() const { return m_distCoeffs; }
    // True when the file constructor could not open its calibration file.
    bool calibrationFileMissing() const { return m_calibrationFileMissing; }

    // The largest frame side the CPU undistorters accept: far above any
    // sensor, low enough that their maps stay in the hundreds of megabytes.
    static constexpr int kMaxFrameSide = 4096;

protected:
    // Refuses, with Utilities::Exceptions::BadUserDataException, what no map
    // can be built from: a frame size out of 1..kMaxFrameSide, a valid
    // rectangle that is empty or leaves the frame, a value that is not a
    // finite number, a focal length that is not positive, a singular tilt.
    void checkCalibration(const DistortionCoefficients& distCoefficients, double focalLength,
        double principalPointX, double principalPointY, const Homography& tiltH) const;
    // The calibration-frame point (x, y) through the ray matrix, the lens
    // model (Brown-Conrady with five coefficients, as OpenCV defines it) and
    // the first two rows of the camera matrix: where its light fell on the
    // sensor, u along the calibration frame's x and v along its y. False,
    // and nothing written, where that is not a finite point.
    bool sourceOf(double x, double y, double& u, double& v) const;

    // Fills the three matrices. A singular homography inverts to the zero
    // matrix, and with it the ray matrix.
    void generateMapFromParams(const Homography& tiltH, const DistortionCoefficients& distCoefficients,
        double focalLength, double principalPointX, double principalPointY);

private:
    void readCalibrationFile(const std::string& path);
    // undistort and undistortWithGray (gray null for the former).
    bool undistortInto(const Utilities::Types::Basic::SharedIplImage& in,
        const Utilities::Types::Basic::SharedIplImage& out, cv::Mat* gray);

    std::int32_t m_width;
    std::int32_t m_height;
    ImageRegion m_validRect;
    cv::Mat m_imgToRay;
    cv::Mat m_cameraMatrix;
    cv::Mat m_distCoeffs;
    bool m_calibrationFileMissing = false;
};

} // namespace imgproc
