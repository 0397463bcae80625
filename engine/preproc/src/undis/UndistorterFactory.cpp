/*
 * Collects calibration and options through setters, then builds an undistorter from them on
 * request. The setters only store values and may run in any order, but must come before create(),
 * which reads what is stored at that moment. It picks the implementation by kind through
 * createCalibrated() and then applies the rolling-shutter setting to the result.
 */
#include "preproc/undis/UndistorterFactory.h"

#include "foundation/logging/BaseLogger.h"
#include "preproc/undis/UndistorterCvBase.h"
#include "preproc/undis/UndistorterGpuBuilder.h"
#include "preproc/undis/UndistorterNull.h"

namespace imgproc {

namespace {
constexpr const char* kTag = "./imgp/undis/Core.Preprocessor";
}

UndistorterFactory::UndistorterFactory()
{
    reset();
}

void UndistorterFactory::reset()
{
    m_width = 0;
    m_height = 0;
    m_focalLength = 0.0;
    m_principalPointX = 0.0;
    m_principalPointY = 0.0;
    m_binarize = false;
    m_rollingShutterEnabled = false;
    m_rollingShutterFactor = 0.0f;
    m_tiltH.fill(0.0);
    m_distCoefficients.fill(0.0);
    m_validRect = ImageRegion();
    m_colorSlope = cv::Mat();
    m_colorIntercept = cv::Mat();
    m_configFile.clear();
}

void UndistorterFactory::setCameraParams(int width, int height, const ImageRegion& validRect,
    const Homography& tiltH, const DistortionCoefficients& distCoefficients, double focalLength,
    double principalPointX, double principalPointY)
{
    m_width = width;
    m_height = height;
    m_validRect = validRect;
    m_tiltH = tiltH;
    m_distCoefficients = distCoefficients;
    m_focalLength = focalLength;
    m_principalPointX = principalPointX;
    m_principalPointY = principalPointY;
}

void UndistorterFactory::setConfigFile(const std::string& path)
{
    m_configFile = path;
}

void UndistorterFactory::setColorCorrectionMaps(const cv::Mat& slope, const cv::Mat& intercept)
{
    // Assigning a cv::Mat shares its pixels, so later writes into the caller's images show here
    // too.
    m_colorSlope = slope;
    m_colorIntercept = intercept;
}

void UndistorterFactory::setRollingShutterFactor(float factor)
{
    m_rollingShutterFactor = factor;
    // Written as a negation so that NaN counts as set.
    m_rollingShutterEnabled = !(factor == 0.0f);
}

void UndistorterFactory::setBinarize(bool binarize)
{
    m_binarize = binarize;
}

std::shared_ptr<UndistorterAbstract> UndistorterFactory::create(int kind) const
{
    std::shared_ptr<UndistorterAbstract> undistorter = createCalibrated(kind);
    // The pointer is null when no GPU builder exists. The CPU undistorter returns an empty
    // extension, so a stored factor has no effect there.
    if (undistorter && m_rollingShutterEnabled) {
        if (const auto extension = undistorter->rollingShutterExtension()) {
            extension->setEnabled(true);
            extension->setFactor(m_rollingShutterFactor);
        }
    }
    return undistorter;
}

std::shared_ptr<UndistorterAbstract> UndistorterFactory::createCalibrated(int kind) const
{
    switch (kind) {
    case EUndistorterKind_Gpu:
    case EUndistorterKind_GpuCombined: {
        // One builder serves both GPU kinds and tells them apart by the kind passed on.
        const UndistorterGpuBuilder builder = undistorterGpuBuilder();
        if (!builder) {
            LoggerSingleton::instance().logError(
                kTag, "GPU undistorter (kind %d) is not available: no undistorter built", kind);
            return {};
        }
        return builder(*this, kind);
    }
    case EUndistorterKind_Cpu:
        // A configured path takes precedence: m_width and m_height are then not passed on, and the
        // constructor throws if the calibration file is missing.
        if (!m_configFile.empty())
            return std::make_shared<UndistorterCvBase>(m_validRect, m_tiltH, m_distCoefficients, m_configFile,
                m_focalLength, m_principalPointX, m_principalPointY);
        return std::make_shared<UndistorterCvBase>(m_width, m_height, m_validRect, m_tiltH,
            m_distCoefficients, m_focalLength, m_principalPointX, m_principalPointY);
    // An unlisted kind yields an UndistorterNull object, not the empty pointer returned for a
    // missing GPU builder.
    default:
        return std::make_shared<UndistorterNull>();
    }
}

} // namespace imgproc
