#pragma once

#include "render/gl/SystemInfo.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <string>

namespace rendering {

// What the blenders and the render-resource planning ask of the OpenGL
// implementation current on the calling thread. Nothing here stops on an
// OpenGL error: errors are logged.
namespace BlendingUtils {

// Whether the calling thread has an OpenGL context current (of any window
// system binding: the engine's own or the application's).
bool hasCurrentContext();

// Logs every pending error as "OpenGL error <label>: 0x<code>" and empties
// the queue; without a current context nothing is read.
void checkGlError(const QString& label);
// The same with the label "<prefix> <subject>", put together only when there
// is an error to log: texture uploads check on every frame.
void checkGlError(const char* prefix, const char* subject);

bool isTextureSupported();
// False without a current context.
bool isNpotSupported();
bool isTextureCombinerSupported();
// Case-insensitive.
bool hasExtension(const QString& name);
// The extension names, sorted.
QStringList extensionList();

// The cells of one texture grid for frames of cellWidth x cellHeight and the
// grid texture's size in bytes (saturated at the largest int).
void computeTextureGrid(int cellWidth, int cellHeight, int maxTextureSize, int bytesPerTexel, int& columns,
    int& rows, int& bytes);

// Whether the current context offers OpenGL 1.4 or later.
bool isOpenGlUsable();

// Figures of the current context; -1 and empty texts where it does not tell.
struct GlCapabilities {
    std::int32_t maxTextureSize = -1;
    std::string renderer;
    std::string vendor;
    std::string version;
    bool nonPowerOfTwo = false;
    oal::MemoryInfo memory;
};
GlCapabilities capabilities();

} // namespace BlendingUtils

// Fixed-function drawing of a scan: the callable draws every frame and is
// told whether this is the blending pass. An empty callable is logged and
// nothing is drawn.
void drawScanWithBlending(const std::function<void(bool secondPass)>& draw);
void drawScanWithoutBlending(const std::function<void(bool secondPass)>& draw);

} // namespace rendering
