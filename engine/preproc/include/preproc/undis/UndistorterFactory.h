#pragma once

#include "preproc/undis/UndistorterAbstract.h"
#include "preproc/undis/UndistorterJson.h"

#include <opencv2/core/mat.hpp>

#include <cstdint>
#include <memory>
#include <string>

namespace imgproc {

// The undistorters create() builds, by kind.
enum EUndistorterKind {
    EUndistorterKind_Null = 0, // pass-through
    EUndistorterKind_Cpu = 1, // UndistorterCvBase
    EUndistorterKind_Gpu = 2, // the GPU undistorter
    EUndistorterKind_GpuCombined = 3, // the GPU undistorter with per-pixel colour correction
};

// Settings from which the engine builds its undistorter: filled once from
// the scanner's calibration, used for one create() and dropped. Copyable;
// copies share the colour-correction images.
class UndistorterFactory {
public:
    UndistorterFactory();

    // Every setting back to its initial value: sizes, intrinsics and
    // factor 0, flags false, homography, coefficients and rectangle all
    // zero, no colour images, no calibration file.
    void reset();

    // width and height are those of the undistorter's frame (the incoming
    // frame turned by a quarter); validRect is in the incoming frame.
    void setCameraParams(int width, int height, const ImageRegion& validRect, const Homography& tiltH,
        const DistortionCoefficients& distCoefficients, double focalLength, double principalPointX,
        double principalPointY);
    // A calibration JSON file; when set, the undistorter takes its frame
    // size from it and the width and height above play no part.
    void setConfigFile(const std::string& path);
    // Per-pixel slope and intercept of the combined GPU kind; shared, not copied.
    void setColorCorrectionMaps(const cv::Mat& slope, const cv::Mat& intercept);
    // Any factor but zero (NaN included) switches the rolling-shutter
    // correction on; only the GPU undistorter offers it.
    void setRollingShutterFactor(float factor);
    // GPU only: render black and white instead of colour.
    void setBinarize(bool binarize);

    // The undistorter of the kind (an EUndistorterKind value); kind 0 and
    // any value outside 0..3 give the pass-through undistorter. The GPU
    // kinds are built by the builder installed with setUndistorterGpuBuilder;
    // without one, an error is logged and the result is empty. Exceptions of
    // the undistorter's construction (unreadable or malformed calibration,
    // absurd parameters) leave create().
    std::shared_ptr<UndistorterAbstract> create(int kind) const;

    int width() const { return m_width; }
    int height() const { return m_height; }
    double focalLength() const { return m_focalLength; }
    double principalPointX() const { return m_principalPointX; }
    double principalPointY() const { return m_principalPointY; }
    bool binarize() const { return m_binarize; }
    bool rollingShutterEnabled() const { return m_rollingShutterEnabled; }
    float rollingShutterFactor() const { return m_rollingShutterFactor; }
    const Homography& tiltH() const { return m_tiltH; }
    const DistortionCoefficients& distCoefficients() const { return m_distCoefficients; }
    const ImageRegion& validRect() const { return m_validRect; }
    const cv::Mat& colorSlope() const { return m_colorSlope; }
    const cv::Mat& colorIntercept() const { return m_colorIntercept; }
    const std::string& configFile() const { return m_configFile; }

private:
    std::shared_ptr<UndistorterAbstract> createCalibrated(int kind) const;

    std::int32_t m_width;
    std::int32_t m_height;
    double m_focalLength;
    double m_principalPointX;
    double m_principalPointY;
    bool m_binarize;
    bool m_rollingShutterEnabled;
    float m_rollingShutterFactor;
    Homography m_tiltH;
    DistortionCoefficients m_distCoefficients;
    ImageRegion m_validRect;
    cv::Mat m_colorSlope;
    cv::Mat m_colorIntercept;
    std::string m_configFile;
};

} // namespace imgproc
