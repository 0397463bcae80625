#pragma once

class QGraphicsScene;

namespace rendering {

// The controls of the blender that builds the live image as a Qt graphics
// scene, reached through BlenderAbstract::extension(). Declared here so that
// the engine can drive them without Qt Widgets; the blender itself lives with
// the application's Qt modules. Call on the thread that owns the scene.
class BlenderQtExtensionAbstract {
public:
    virtual ~BlenderQtExtensionAbstract() = default;
    // The scene the frames are shown in; not owned. Needed again after reset.
    virtual void setScene(QGraphicsScene* scene) = 0;
    // The scanner's speed value, which picks the glow's colour.
    virtual void setGlowValue(double value) = 0;
    virtual void setGlowVisible(bool visible) = 0;
    // Places the live image at (x + zoom dx, y + zoom dy) with the scale zoom.
    virtual void setViewTransform(float x, float y, float dx, float dy, float zoom) = 0;
};

} // namespace rendering
