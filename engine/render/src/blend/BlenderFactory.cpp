/*
 * Turns a painter type number into a blender, or into a null pointer when none can be made.
 * Automatic choice is settled first and rewrites the number to OpenGL or plain Qt, so the switch
 * below sees a concrete type. The OpenGL path assembles its blender here, with a baker on its own
 * thread, while both Qt paths go through the builder installed at run time and yield null if there
 * is none.
 */
#include "render/blend/BlenderFactory.h"

#include "foundation/logging/BaseLogger.h"
#include "render/blend/BakerQt.h"
#include "render/blend/BakerThread.h"
#include "render/blend/Blender.h"
#include "render/blend/BlenderQtBuilder.h"
#include "render/blend/BlendingUtils.h"

namespace rendering {

namespace {

constexpr const char* kTag = "./rendering/blending/Core.Blender.BlenderFactory";

enum EPainterType {
    EPainterType_Auto = 0,
    EPainterType_OpenGL = 1,
    EPainterType_Qt = 2,
    EPainterType_QtExtended = 3
};

std::shared_ptr<BlenderAbstract> createQt(bool extendedPainter, bool highlightingOn)
{
    const BlenderQtBuilder builder = blenderQtBuilder();
    if (!builder) {
        LoggerSingleton::instance().logError(kTag, "No Qt blender is available in this program");
        return nullptr;
    }
    return builder(extendedPainter, highlightingOn);
}

} // namespace

// With type 0, call this on the thread whose OpenGL context is current: the probe asks that
// context, and without one the choice falls to Qt. A number outside 0 to 3 gives null.
std::shared_ptr<BlenderAbstract> BlenderFactory::create(int painterType, double pixelSizeX, double pixelSizeY,
    int frameWidth, int frameHeight, bool enableColors, double minimumTranslation, double minimumRotation,
    int maximalConsecutiveDiscard, bool showDebugItems, bool showHotspots)
{
    if (painterType == EPainterType_Auto) {
        const bool openGl = BlendingUtils::isOpenGlUsable();
        painterType = openGl ? EPainterType_OpenGL : EPainterType_Qt;
        LoggerSingleton::instance().logInfo(
            kTag, "Auto-selected Blender type '%s'", openGl ? "OpenGL" : "Qt");
    }

    switch (painterType) {
    case EPainterType_OpenGL: {
        // Frames are kept on the baker's own thread, off the drawing one.
        auto baker = std::make_shared<BakerThread>(std::make_shared<BakerQt>());
        // Undefined: the first frame decides (the camera's own resolution).
        baker->setResolution(0);
        return std::make_shared<Blender>(baker, frameWidth, frameHeight, enableColors,
            maximalConsecutiveDiscard, pixelSizeX, pixelSizeY, minimumTranslation, minimumRotation,
            showDebugItems || showHotspots, showHotspots);
    }
    case EPainterType_Qt:
        return createQt(false, false);
    case EPainterType_QtExtended:
        return createQt(true, showHotspots);
    default:
        return nullptr;
    }
}

} // namespace rendering
