/*
 * Answers questions about the current OpenGL context, reports its pending errors and wraps scan
 * drawing in the state it needs. Driver strings pass through one helper that turns null into empty
 * text, so the version and extension checks can parse them directly. The scan functions set global
 * OpenGL state, hand over to the caller's callback and then switch texturing and blending off
 * again. The OpenGL calls act on the context current on the calling thread.
 */
#include "render/blend/BlendingUtils.h"

#include "foundation/logging/BaseLogger.h"
#include "render/blend/TextureGrid.h"
#include "render/gl/GlHeaders.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace rendering::BlendingUtils {

namespace {

constexpr const char* kTag = "./rendering/blending/Core.BlendingUtils";
constexpr const char* kUsableTag = "./rendering/blending/Core.qt_gl";
// Some drivers keep answering with an error instead of emptying the queue.
constexpr int kMaxErrorsPerCheck = 64;

BaseLogger& logger()
{
    return LoggerSingleton::instance();
}

std::string glText(GLenum name)
{
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    return text ? std::string(text) : std::string();
}

// Rounds up to a power of two: 500 gives 512, 512 stays 512, and zero or a negative number gives
// 1.
std::int64_t nextPowerOfTwo64(std::int64_t n)
{
    std::int64_t power = 1;
    while (power < n)
        power <<= 1;
    return power;
}

} // namespace

bool hasCurrentContext()
{
    // Without a current context the dispatch layer answers every query with
    // nothing, whichever window system made the context.
    return glGetString(GL_VERSION) != nullptr;
}

namespace {

// label() gives the text to name the errors with; it runs only for an error.
template <class Label> void logPendingErrors(const Label& label)
{
    if (!hasCurrentContext())
        return;
    // Each glGetError call takes one error off the queue, so the loop goes on until the queue is
    // empty or the limit is reached. Errors raised earlier by other code are logged under this
    // label too.
    for (int i = 0; i < kMaxErrorsPerCheck; ++i) {
        const GLenum code = glGetError();
        if (code == GL_NO_ERROR)
            return;
        const QString text
            = QStringLiteral("OpenGL error %1: 0x%2").arg(label()).arg(uint(code), 4, 16, QLatin1Char('0'));
        logger().logError(kTag, "%s", text.toUtf8().constData());
    }
}

} // namespace

void checkGlError(const QString& label)
{
    logPendingErrors([&label] { return label; });
}

void checkGlError(const char* prefix, const char* subject)
{
    logPendingErrors([prefix, subject] {
        return QStringLiteral("%1 %2").arg(QLatin1String(prefix), QLatin1String(subject));
    });
}

bool isTextureSupported()
{
    // Starts at zero because glGetIntegerv leaves the variable untouched when it fails, so no
    // answer counts as no support.
    GLint size = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
    if (size != 0)
        return true;
    logger().logWarning(kTag, "The system does not support textures.");
    return false;
}

bool isNpotSupported()
{
    if (!hasCurrentContext())
        return false;
    return hasExtension(QStringLiteral("GL_ARB_texture_non_power_of_two"));
}

bool isTextureCombinerSupported()
{
    return hasExtension(QStringLiteral("GL_EXT_texture_env_combine"))
        || hasExtension(QStringLiteral("GL_ARB_texture_env_combine"));
}

bool hasExtension(const QString& name)
{
    // Compares whole list entries, so a name that is merely the start of a longer extension name
    // does not match.
    return extensionList().contains(name, Qt::CaseInsensitive);
}

QStringList extensionList()
{
    const QString text = QString::fromStdString(glText(GL_EXTENSIONS)).trimmed();
    if (text.isEmpty())
        return {};
    QStringList names = text.split(QLatin1Char(' '), Qt::KeepEmptyParts);
    names.sort(Qt::CaseSensitive);
    return names;
}

// Each side of the grid is rounded up to a power of two before the bytes are counted. Cells of 100
// by 60 in 5 columns and 4 rows fill 500 by 240, which becomes 512 by 256; at 4 bytes per texel
// that is 524288.
void computeTextureGrid(
    int cellWidth, int cellHeight, int maxTextureSize, int bytesPerTexel, int& columns, int& rows, int& bytes)
{
    const TextureGrid::Layout layout = TextureGrid::layout(cellWidth, cellHeight, maxTextureSize);
    columns = int(layout.columns);
    rows = int(layout.rows);
    // Wide enough for any grid a texture size limit allows; a figure too
    // large for an int means "more than anything can hold", not a wrapped one.
    const std::int64_t total = nextPowerOfTwo64(std::int64_t(cellWidth) * columns) * bytesPerTexel
        * nextPowerOfTwo64(std::int64_t(cellHeight) * rows);
    bytes = int(std::clamp<std::int64_t>(total, 0, std::numeric_limits<int>::max()));
}

bool isOpenGlUsable()
{
    if (!hasCurrentContext()) {
        LoggerSingleton::instance().logInfo(kUsableTag, "No valid context is available.");
        return false;
    }
    int major = 0;
    int minor = 0;
    // The text has to begin with two numbers: "1.4.0" passes, "1.3" is too old, and an "OpenGL ES
    // 3.0" string fails to parse and counts as unusable.
    if (std::sscanf(glText(GL_VERSION).c_str(), "%d.%d", &major, &minor) != 2)
        return false;
    return major > 1 || (major == 1 && minor >= 4);
}

GlCapabilities capabilities()
{
    GlCapabilities result;
    if (!hasCurrentContext())
        return result;
    GLint size = -1;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
    result.maxTextureSize = size > 0 ? size : -1;
    result.renderer = glText(GL_RENDERER);
    result.vendor = glText(GL_VENDOR);
    result.version = glText(GL_VERSION);
    result.nonPowerOfTwo = isNpotSupported();
    oal::SystemInfo().videoMemory(result.memory);
    return result;
}

} // namespace rendering::BlendingUtils

namespace rendering {

namespace {
constexpr const char* kDrawTag = "./rendering/blending/Core.BlendingUtils";
}

void drawScanWithBlending(const std::function<void(bool secondPass)>& draw)
{
    if (!draw) {
        LoggerSingleton::instance().logError(kDrawTag, "drawScanWithBlending: nothing to draw with");
        return;
    }
    glEnable(GL_TEXTURE_2D);
    glColor4f(1.f, 1.f, 1.f, 1.f);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    draw(false);
    BlendingUtils::checkGlError(QStringLiteral("drawScanWithBlending, after 1st render loop"));

    // The second pass blends over what the first one drew, so it has to come after it. Its alpha
    // writes are masked off to keep the framebuffer alpha of the first pass, and the mask is
    // opened again at the end because glClear obeys it too.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(1.f, 1.f, 1.f, 1.f);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
    draw(true);

    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    BlendingUtils::checkGlError(QStringLiteral("drawScanWithBlending, after 2nd render loop"));
}

void drawScanWithoutBlending(const std::function<void(bool secondPass)>& draw)
{
    if (!draw) {
        LoggerSingleton::instance().logError(kDrawTag, "drawScanWithoutBlending: nothing to draw with");
        return;
    }
    glEnable(GL_TEXTURE_2D);
    glColor3f(1.f, 1.f, 1.f);
    draw(false);
    glDisable(GL_TEXTURE_2D);
    BlendingUtils::checkGlError(QStringLiteral("drawScanWithoutBlending"));
}

} // namespace rendering
