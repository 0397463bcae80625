/*
 * Undistorts 8-bit frames of one or four channels by rendering them in a private OpenGL context.
 * undistortMat checks the input, makes the context current through setupGl, lets the remap step
 * draw the valid rectangle into a target texture, and has readBack copy that texture into the
 * caller's matrix. Context, textures and read buffer are created on demand and kept between frames
 * until releaseResources deletes them. Both undistortMat and releaseResources hold a
 * SavedContextBinding while they work, so the context that was current before them comes back
 * afterwards.
 */
#include "preproc/undis/UndistorterGpu.h"

#include "SavedContextBinding.h"
#include "foundation/image/ImageCvMat.h"
#include "foundation/logging/BaseLogger.h"
#include "render/gl/FrameBufferObject.h"
#include "render/gl/GlErrors.h"
#include "render/gl/Texture2D.h"

#include <opencv2/core.hpp>

namespace imgproc {

namespace {

constexpr const char* kTag = "./imgp/undis/Core.Preprocessor.Undistorter";

// Four channels are taken as BGRA and anything else as gray. That is enough because undistortMat
// has already refused frames that have neither one nor four channels.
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
    // The base class constructor has finished by now, so the matrices it derived from the
    // parameters exist and can be handed on.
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
    // An undistorter that never set up a context owns no GL objects, so there is nothing to delete
    // and no binding to disturb.
    if (!isCreated())
        return;
    const SavedContextBinding saved;
    if (!makeCurrent()) {
        LoggerSingleton::instance().logError(kTag, "Could not make context current");
        // The names below are ours: deleted with another context current they
        // would take that context's objects with them.
        SavedContextBinding::unbindCurrent();
    }
    // GL objects must go before the context they live in, which is why destroy() comes last.
    m_remap.releaseGl();
    m_inputTexture.reset();
    m_targetTexture.reset();
    m_readBuffer.reset();
    destroy();
}

bool UndistorterGpu::setupGl()
{
    // The first frame creates the context, and later frames just make it current again. On false,
    // undistortMat gives up before it touches a texture.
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

bool UndistorterGpu::readBack(cv::Mat& out)
{
    // Straight into out, row by row as out lays them: no image in between
    // and nothing allocated per frame. A one-channel out takes the first
    // channel of the rendered frame.
    if (!m_readBuffer)
        m_readBuffer = std::make_shared<oal::FrameBufferObject>();
    // Attached anew for each frame, because undistortMat replaces the target texture when the
    // output size changes.
    m_readBuffer->attach(0, m_targetTexture);
    const bool complete = m_readBuffer->bind(false);
    if (complete) {
        GLint alignment = 4;
        GLint rowLength = 0;
        QP_GL_CHECK(glGetIntegerv(GL_PACK_ALIGNMENT, &alignment));
        QP_GL_CHECK(glGetIntegerv(GL_PACK_ROW_LENGTH, &rowLength));
        // Together these two settings describe the row stride of out, padding included. A gray
        // matrix 100 pixels wide with a step of 128 bytes gets a row length of 128. With an
        // alignment of 4, a row length of 101 gray pixels would be written 104 bytes apart and the
        // rows would drift.
        QP_GL_CHECK(glPixelStorei(GL_PACK_ALIGNMENT, 1));
        QP_GL_CHECK(glPixelStorei(GL_PACK_ROW_LENGTH, GLint(out.step[0] / out.elemSize())));
        QP_GL_CHECK(glReadPixels(
            0, 0, out.cols, out.rows, out.channels() == 4 ? GL_RGBA : GL_RED, GL_UNSIGNED_BYTE, out.data));
        // The pack settings stay in the context after this call, so the old values are put back
        // for later reads there.
        QP_GL_CHECK(glPixelStorei(GL_PACK_ROW_LENGTH, rowLength));
        QP_GL_CHECK(glPixelStorei(GL_PACK_ALIGNMENT, alignment));
    }
    m_readBuffer->release();
    return complete;
}

void UndistorterGpu::undistortMat(const cv::Mat& in, cv::Mat& out)
{
    const ImageRegion& valid = validRect();
    // A refused frame leaves out empty, which undistortInto takes as a failure that has already
    // been logged.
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

    // An empty out gets the size of the valid rectangle. An out that already has a size keeps it,
    // and the frame is rendered at that size instead.
    const int columns = out.empty() ? valid.width() : out.cols;
    const int rows = out.empty() ? valid.height() : out.rows;
    // Frames of a constant output size reuse one target. Changing between gray and colour does not
    // rebuild it either, since its format is RGBA in both cases.
    if (!m_targetTexture || int(m_targetTexture->width()) != columns
        || int(m_targetTexture->height()) != rows) {
        m_targetTexture = std::make_shared<oal::Texture2D>();
        m_targetTexture->setUsePixelBuffer(true);
        m_targetTexture->setSize(std::uint32_t(columns), std::uint32_t(rows));
        m_targetTexture->setInternalFormat(GL_RGBA);
    }

    m_remap.process(m_inputTexture, m_targetTexture);
    // Keeps the caller's buffer when size and type already fit and allocates a new one otherwise.
    // undistortInto tells the two apart by comparing data pointers.
    out.create(rows, columns, in.type());
    if (!readBack(out)) {
        LoggerSingleton::instance().logError(kTag, "undistortMat: the rendered frame could not be read back");
        out.release();
    }
}

} // namespace imgproc
