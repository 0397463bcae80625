#pragma once

#include "core/kit/ReportCodes.h"

namespace velmor {

// What the live-scan view hears from the engine's preview; called on the view's
// OpenGL thread with the preview's lock held.
class CallbackListenerOpenGL {
public:
    virtual ~CallbackListenerOpenGL() = default;
    virtual void openGlStateChanged(EOpenGlState state) = 0;
    // Never issued by the engine: the view redraws on its own timer.
    virtual void requestDraw() = 0;
};

} // namespace velmor
