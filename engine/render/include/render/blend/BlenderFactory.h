#pragma once

#include <memory>

namespace rendering {

class BlenderAbstract;

// Makes the blender of a pipeline. Painter types: 0 automatic (OpenGL when
// the current context is usable, else Qt), 1 the OpenGL blender, 2 the Qt
// blender, 3 the Qt blender with the extended painter. The Qt blenders come
// from the builder installed with setBlenderQtBuilder().
class BlenderFactory {
public:
    // Empty for an unknown painter type, and for a Qt type while no Qt
    // builder is installed (logged); the caller must cope with no blender.
    static std::shared_ptr<BlenderAbstract> create(int painterType, double pixelSizeX, double pixelSizeY,
        int frameWidth, int frameHeight, bool enableColors, double minimumTranslation, double minimumRotation,
        int maximalConsecutiveDiscard, bool showDebugItems, bool showHotspots);
};

} // namespace rendering
