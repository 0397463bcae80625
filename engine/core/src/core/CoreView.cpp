/*
 * Connects the core to its blender for the live view: sizing it, drawing it, freezing it and
 * baking the final image. Resolution and subsampling can change only in standby, while drawing
 * needs an initialized core and a known bounding box. Each draw derives its projection from the
 * box and the centre kept from the draw before, then lays the glow on top using the same matrix.
 * Baking also leaves a rotation angle and a rectangle size in members beside the returned image.
 */
#include "CoreLog.h"
#include "core/core/CoreViewProjection.h"

#include <config/ConfigCore.h>
#include <device/hwdata/UserData.h>
#include <imgproc/processing/RotationEstimation.h>
#include <render/blend/GlowItem.h>
#include <render/gl/DrawTarget.h>
#include <tracking/qualitytrack/QualityTrackAbstract.h>
#include <veneer/ErrorCodes.h>

#include <QMatrix4x4>

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

// Last: inside namespace Core the class Core hides the namespace for the
// headers that name Core::... types.
#include "core/core/Core.h"

namespace Core {

using detail::coreLog;
using detail::kCoreLogTag;
namespace Codes = pb_utilities::ErrorCodes;

namespace {
constexpr int kSlowDrawsEndingScan = 3;
constexpr float kRotationBinDegrees = 0.5f;
} // namespace

// A factor of zero or less asks for an automatic one, which needs the user data for the region and
// pixel size. Without user data the value stays non-positive and is refused below.
void Core::setLiveSubsamplingFactor(float subsamplingFactor, int bakerResolution)
{
    coreLog().logInfo(
        kCoreLogTag, "Entering setLiveSubsamplingFactor(float subsamplingFactor, int bakerResolution)");
    // Cleared first, so the flag is true only if this very call read the video memory.
    m_memoryInfoValid = false;
    if (subsamplingFactor <= 0.0f && m_userData) {
        m_memoryInfoValid = oal::SystemInfo().videoMemory(m_memoryInfo);
        // Passing -1 for unreadable memory makes the helper skip its memory estimate and keep its
        // lower bound of 2.
        subsamplingFactor = liveSubsamplingFactorFor(m_userData->roiParams().width(),
            m_userData->roiParams().height(), m_configCore->nImagesToScanMax(),
            m_memoryInfoValid ? m_memoryInfo.availableTextureMemory : -1,
            m_userData->undistortionParams().pixelSize(), bakerResolution);
    }
    if (subsamplingFactor <= 0.0f) {
        coreLog().logWarning(kCoreLogTag, "SubsamplingFactor must be greater than 0!");
        return;
    }
    if (m_state != EState_Standby || !m_blender) {
        coreLog().logWarning(
            kCoreLogTag, "Could not set subsampling because of wrong Core state: %d", m_state);
        return;
    }
    m_blender->setLiveSubsamplingFactor(subsamplingFactor);
}

void Core::setResolution(int resolution)
{
    coreLog().logInfo(kCoreLogTag, "Entering setResolution(int resolution)");
    if (resolution <= 0) {
        coreLog().logWarning(kCoreLogTag, "resolution must be greater than 0!");
        return;
    }
    if (m_state != EState_Standby || !m_blender) {
        coreLog().logWarning(
            kCoreLogTag, "Could not set resolution because of wrong Core state: %d", m_state);
        return;
    }
    m_resolution = resolution;
    m_blender->setResolution(resolution);
}

// Returns 0 both after drawing and when there is nothing to draw; only an uninitialized core gives
// an error code.
int Core::draw(const Viewport& viewport, bool withBlending)
{
    if (m_state == EState_Uninitialized) {
        coreLog().logError(kCoreLogTag, "Initialize the core before start drawing. Aborting.");
        return Codes::CORE_WRONG_STATE_ERROR;
    }
    std::optional<rendering::BlenderAbstract::PixelBoundingBox> box;
    if (m_blender) {
        m_blender->processCommands();
        box = m_blender->pixelBoundingBox();
    }
    if (!box || viewport.width == 0 || viewport.height == 0) {
        coreLog().logInfo(kCoreLogTag, "No bounding box, not drawing");
        return 0;
    }
    // The frames are in the live image (above); a context without a
    // framebuffer has nowhere to show them.
    if (!oal::hasDrawTarget()) {
        return 0;
    }

    // The centre is fed back from draw to draw: once the zoom-out limit is reached, the next view
    // starts from this one and moves only as far as the newest frame requires.
    ViewProjection view = viewProjectionFor(*box, viewport.width, viewport.height,
        m_blender->currentFrameOutline(), m_drawCentreX, m_drawCentreY);
    m_drawCentreX = view.centreX;
    m_drawCentreY = view.centreY;
    QMatrix4x4 matrix;
    // Image rows grow downwards and clip space upwards, hence the negated y scale. The translation
    // is added last and so acts first on a point: the view centre lands on the origin before
    // scaling.
    matrix.scale(static_cast<float>(view.scaleX), static_cast<float>(-view.scaleY), 1.0f);
    matrix.translate(static_cast<float>(-view.centreX), static_cast<float>(-view.centreY), 0.0f);

    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();

    const std::int64_t drawStart = nowMs();
    if (m_scanLoopThread.joinable()) {
        m_blender->draw(0, matrix);
        if (withBlending) {
            m_blender->draw(1, matrix);
        }
    }
    drawGlow(matrix);

    // Three slow draws in a row end the scan: the live view can no longer
    // keep up with the frames.
    if (nowMs() - drawStart >= m_configCore->maxRenderTimeMs()) {
        // One quick draw clears the count, so slow, slow, quick, slow leaves it at 1 and the scan
        // goes on.
        if (++m_slowDrawCount >= kSlowDrawsEndingScan) {
            raiseScanError(Codes::CORE_GENERIC_ERROR);
            notifyScanState(ScanState::EScanState_Error);
        }
    } else {
        m_slowDrawCount = 0;
    }
    return 0;
}

// Uses the blender without a null check: draw() gets here only with a bounding box, which only an
// existing blender can supply.
void Core::drawGlow(const QMatrix4x4& matrix)
{
    // The exchange reads and clears the request in one step, so one raised meanwhile is kept for
    // the next draw.
    if (m_dropDrawCache.exchange(false)) {
        m_drawCache.reset();
    }
    if (getScanState() != ScanState::EScanState_Scanning) {
        if (m_drawCache) {
            m_drawCache->reset(0);
        }
        return;
    }
    const rendering::BlenderAbstract::FrameOutline outline = m_blender->currentFrameOutline();
    if (outline.corners.size() < 4) {
        return;
    }
    if (!m_drawCache) {
        m_drawCache = std::make_shared<rendering::GlowItem>();
    }
    float corners[8];
    for (int i = 0; i < 4; ++i) {
        // Corners are packed as x, y pairs: corner 2 fills entries 4 and 5.
        corners[2 * i] = static_cast<float>(outline.corners[i].x);
        corners[2 * i + 1] = static_cast<float>(outline.corners[i].y);
    }
    m_drawCache->update(matrix.constData(), corners, m_hal ? m_hal->getSpeed() : boost::none);
}

void Core::setFrozen(bool freeze)
{
    if (!m_blender) {
        return;
    }
    // The blender is called only when its state really changes, so repeating a request has no
    // effect.
    if (freeze && !m_blender->isFrozen()) {
        m_blender->freeze();
    } else if (!freeze && m_blender->isFrozen()) {
        m_blender->unfreeze();
    }
}

int Core::finalize()
{
    coreLog().logInfo(kCoreLogTag, "Entering finalize()");
    if (m_state != EState_Standby) {
        coreLog().logWarning(kCoreLogTag, "Set the core into standby state before calling 'finalize'.");
        return Codes::CORE_WRONG_STATE_ERROR;
    }
    if (m_qtFrontEnd) {
        m_qtFrontEnd->finalize();
    }
    return 0;
}

std::shared_ptr<core::ImageRawManaged<core::uchar4>> Core::bake()
{
    if (!m_blender) {
        return nullptr;
    }
    // Pending commands run first, so that the size estimate and the bake both see their results.
    m_blender->processCommands();
    const int bytes = m_blender->estimatedBakeBytes();
    if (bytes < 1) {
        return nullptr;
    }
    std::shared_ptr<core::ImageRawManaged<core::uchar4>> image
        = m_blender->bake(static_cast<unsigned>(bytes));
    m_bakedRect.x = 0;
    m_bakedRect.y = 0;
    if (!image) {
        return nullptr;
    }
    float angle = 0.0f;
    const bool found = imgproc::estimateRotation(angle, image, kRotationBinDegrees);
    m_rotationAngle = found ? angle : 0.0f;
    const double width = image->width();
    const double height = image->height();
    if (found) {
        // The rectangle is the upright box around the image turned by the angle; the absolute
        // value makes both directions give the same size. At 30 degrees, 1000 x 500 pixels need
        // 250 + 866.03, rounded up to 1117 wide, and 433.01 + 500, rounded up to 934 high. The
        // returned image itself keeps its own size.
        const double r = std::abs(angle * M_PI / 180.0);
        m_bakedRect.width = static_cast<std::int32_t>(std::ceil(std::sin(r) * height + std::cos(r) * width));
        m_bakedRect.height = static_cast<std::int32_t>(std::ceil(std::cos(r) * height + std::sin(r) * width));
    } else {
        m_bakedRect.width = static_cast<std::int32_t>(width);
        m_bakedRect.height = static_cast<std::int32_t>(height);
    }
    return image;
}

} // namespace Core
