#include "preproc/undis/UndistorterGpu.h"

#include "SavedContextBinding.h"
#include "foundation/image/CvBridge.h"
#include "foundation/image/ImageCvMat.h"
#include "foundation/logging/BaseLogger.h"
#include "render/gl/Texture2D.h"

#include <opencv2/core.hpp>

namespace imgproc {

namespace {

constexpr const char* kTag = "./imgp/undis/Core.Preprocessor.Undistorter";

std::shared_ptr<core::ImageBase> wrapFrame(const cv::Mat& frame)
{
    if (frame.channels() == 4)
        return std::make_shared<core::ImageCvMat<core::uchar4>>(frame, core::EColorFormat_BGRA);
    return std::make_shared<core::ImageCvMat<core::uchar1>>(frame, core::EColorFormat_Gray);
}

} // namespace

UndistorterGpu::UndistorterGpu(int width, int height, const ImageRegion& validRect, const Homography& tiltH,
    const DistortionCoefficients& distCoefficients, double focalLength, double principalPointX,
    double principalPointY, bool binarize)
    : UndistorterJson(
        width, height, validRect, tiltH, distCoefficients, focalLength, principalPointX, principalPointY)
    , oal::OpenglContext(false)
    , m_remap(binarize)
    , m_rollingShutter(std::make_shared<RollingShutterExtension>(this))
{
    m_remap.setMaps(imgToRay(), cameraMatrix(), distCoeffs());
}

UndistorterGpu::UndistorterGpu(const ImageRegion& validRect, const Homography& tiltH,
    const DistortionCoefficients& distCoefficients, bool binarize, const std::string& path,
    double focalLength, double principalPointX, double principalPointY)
    : UndistorterJson(validRect, tiltH, distCoefficients, path, focalLength, principalPointX, principalPointY)
    , oal::OpenglContext(false)
    , m_remap(binarize)
    , m_rollingShutter(std::make_shared<RollingShutterExtension>(this))
{
    m_remap.setMaps(imgToRay(), cameraMatrix(), distCoeffs());
}

UndistorterGpu::~UndistorterGpu()
{
    releaseResources();
}

void UndistorterGpu::setColorCorrectionMaps(const cv::Mat& slope, const cv::Mat& intercept)
{
    m_remap.setColorCorrectionMaps(slope, intercept);
}

std::shared_ptr<RollingShutterExtensionAbstract> UndistorterGpu::rollingShutterExtension()
{
    return m_rollingShutter;
}

void UndistorterGpu::releaseGl()
{
    releaseResources();
}

void UndistorterGpu::releaseResources()
{
    if (!isCreated())
        return;
    const SavedContextBinding saved;
    if (!makeCurrent()) {
        LoggerSingleton::instance().logError(kTag, "Could not make context current");
        // The names below are ours: deleted with another context current they
        // would take that context's objects with them.
        SavedContextBinding::unbindCurrent();
    }
    m_remap.releaseGl();
    m_inputTexture.reset();
    m_targetTexture.reset();
    destroy();
}

bool UndistorterGpu::setupGl()
{
    if (!isCreated()) {
        if (!createContext()) {
            LoggerSingleton::instance().logError(kTag, "Could not setup opengl");
            return false;
        }
    } else if (!makeCurrent()) {
        LoggerSingleton::instance().logError(kTag, "Could not make context current");
        return false;
    }
    if (!m_inputTexture) {
        m_inputTexture = std::make_shared<oal::Texture2D>();
        m_inputTexture->setUsePixelBuffer(true);
    }
    return true;
}

void UndistorterGpu::undistortMat(const cv::Mat& in, cv::Mat& out)
{
    const ImageRegion& valid = validRect();
    if (in.empty() || in.depth() != CV_8U || (in.channels() != 1 && in.channels() != 4)) {
        LoggerSingleton::instance().logError(kTag, "Unsupported depth");
        out.release();
        return;
    }
    if (valid.width() <= 0 || valid.height() <= 0) {
        LoggerSingleton::instance().logError(kTag,
            "undistortMat: the valid rectangle (%d, %d, %d, %d) is empty", valid.x0, valid.y0, valid.x1,
            valid.y1);
        out.release();
        return;
    }
    // The private context is current only for this call (see
    // SavedContextBinding); what was current before is put back.
    const SavedContextBinding saved;
    if (!setupGl()) {
        out.release();
        return;
    }

    m_inputTexture->setImage(wrapFrame(in), true);
    m_inputTexture->setRoi(
        core::Rect{valid.x0, valid.y0, std::uint32_t(valid.width()), std::uint32_t(valid.height())});

    const int columns = out.empty() ? valid.width() : out.cols;
    const int rows = out.empty() ? valid.height() : out.rows;
    if (!m_targetTexture || int(m_targetTexture->width()) != columns
        || int(m_targetTexture->height()) != rows) {
        m_targetTexture = std::make_shared<oal::Texture2D>();
        m_targetTexture->setUsePixelBuffer(true);
        m_targetTexture->setSize(std::uint32_t(columns), std::uint32_t(rows));
        m_targetTexture->setInternalFormat(GL_RGBA);
    }

    m_remap.process(m_inputTexture, m_targetTexture);
    m_targetTexture->download();

    // A header over the read-back pixels; copied out below.
    const cv::Mat result = core::createMatFromImage(m_targetTexture->getImage());
    if (result.rows != rows || result.cols != columns || result.type() != CV_8UC4) {
        LoggerSingleton::instance().logError(kTag, "undistortMat: no rendered frame to read back");
        out.release();
        return;
    }
    if (in.channels() == 4)
        result.copyTo(out);
    else
        cv::extractChannel(result, out, 0);
}

} // namespace imgproc
