#include "core/core/Core.h"

#include <render/blend/BlenderQtExtensionAbstract.h>

#include <algorithm>

namespace Core {

namespace {

// The page keeps a margin inside the view, and early frames are not blown
// up past this factor.
constexpr float kFitShare = 0.9f;
constexpr float kLargestZoom = 4.0f;

} // namespace

bool Core::paintScene(QGraphicsScene* scene, int width, int height)
{
    std::lock_guard<std::mutex> lock(m_blenderSwapMutex);
    const std::shared_ptr<rendering::BlenderAbstract> blender = m_blender;
    const std::shared_ptr<rendering::BlenderQtExtensionAbstract> extension
        = blender ? blender->extension() : nullptr;
    if (!extension || !scene || width <= 0 || height <= 0) {
        return false;
    }
    // Set on every frame: a reset of the blender forgets its scene.
    extension->setScene(scene);
    blender->processCommands();
    // The glow around the newest frame takes its colour from the speed.
    if (const boost::optional<double> speed = getSpeed()) {
        extension->setGlowValue(*speed);
    }
    const std::optional<rendering::BlenderAbstract::PixelBoundingBox> box = blender->pixelBoundingBox();
    if (!box) {
        return true;
    }
    const float boxWidth = float(std::max(1, box->maxX - box->minX + 1));
    const float boxHeight = float(std::max(1, box->maxY - box->minY + 1));
    const float zoom = std::min(
        {kFitShare * float(width) / boxWidth, kFitShare * float(height) / boxHeight, kLargestZoom});
    const float centreX = 0.5f * float(box->minX + box->maxX + 1);
    const float centreY = 0.5f * float(box->minY + box->maxY + 1);
    extension->setViewTransform(0.5f * float(width), 0.5f * float(height), -centreX, -centreY, zoom);
    return true;
}

} // namespace Core
