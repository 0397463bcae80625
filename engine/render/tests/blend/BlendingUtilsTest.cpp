/*
 * Checks the OpenGL helpers around the blender: planning of texture grids, logging of GL errors,
 * queries about the context and the passes of scan drawing. The first tests run without a context,
 * and the GlTest fixtures give the others a current one. A RecordingLog collects messages from its
 * construction on, so it is created before the calls whose output is checked. GL keeps errors
 * queued until they are read, so a test that provokes one also has to drain it.
 */
#include "PainterTestSupport.h"

#include "render/blend/BlendingUtils.h"
#include "testsupport/RecordingLog.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

namespace BlendingUtils = rendering::BlendingUtils;

constexpr const char* kUtilsTag = "./rendering/blending/Core.BlendingUtils";

TEST(BlendingUtilsTest, TextureGridSizesForTheResourcePlanning)
{
    struct Case {
        int cellWidth, cellHeight, maxTextureSize, bytesPerTexel;
        int columns, rows, bytes;
    };
    // Bytes are texture width times texel size times texture height. In 2048 x 2048 there is room
    // for 2048 / 288 = 7 columns and 2048 / 216 = 9 rows; the 640 x 480 case has a height of 512
    // and so a single row.
    const Case cases[] = {
        {288, 216, 2048, 4, 7, 9, 2048 * 4 * 2048}, {640, 480, 2048, 4, 3, 1, 2048 * 4 * 512},
        {512, 512, 4096, 1, 1, 1, 512 * 512}, {3000, 10, 2048, 4, 0, 51, 1 * 4 * 512}, // too wide: no columns
        {1, 1, 65535, 4, 65535, 65535, std::numeric_limits<int>::max()}, // 2^34 bytes: saturated
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(
            testing::Message() << c.cellWidth << " x " << c.cellHeight << " in " << c.maxTextureSize);
        // No case expects -1, so an output that was never written fails the comparison.
        int columns = -1;
        int rows = -1;
        int bytes = -1;
        BlendingUtils::computeTextureGrid(
            c.cellWidth, c.cellHeight, c.maxTextureSize, c.bytesPerTexel, columns, rows, bytes);
        EXPECT_EQ(columns, c.columns);
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(bytes, c.bytes);
    }
}

TEST(BlendingUtilsTest, WithoutAContextNothingIsOffered)
{
    // Whatever an earlier test left current on this thread.
    if (eglGetCurrentContext() != EGL_NO_CONTEXT)
        eglMakeCurrent(eglGetCurrentDisplay(), EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    ASSERT_FALSE(BlendingUtils::hasCurrentContext());
    testsupport::RecordingLog log;
    EXPECT_FALSE(BlendingUtils::isNpotSupported()) << "the blender falls back to texture grids";
    EXPECT_FALSE(BlendingUtils::isOpenGlUsable());
    EXPECT_TRUE(log.has(
        BaseLogger::ELevel_Info, "./rendering/blending/Core.qt_gl", "No valid context is available."));
    EXPECT_TRUE(BlendingUtils::extensionList().isEmpty());
    // With no context there is no error queue to read, and the call must not log anything.
    BlendingUtils::checkGlError(QStringLiteral("nothing to read"));
    EXPECT_TRUE(log.errors().empty());

    // Figures that cannot be read are -1, which keeps them apart from a real zero; names are
    // empty.
    const BlendingUtils::GlCapabilities figures = BlendingUtils::capabilities();
    EXPECT_EQ(figures.maxTextureSize, -1);
    EXPECT_TRUE(figures.renderer.empty());
    EXPECT_EQ(figures.memory.availableTextureMemory, -1);
    EXPECT_EQ(figures.memory.dedicatedVideoMemory, -1);
    EXPECT_EQ(figures.memory.mainMemory, -1);
}

class BlendingUtilsGlTest : public testsupport::GlTest { };

TEST_F(BlendingUtilsGlTest, EveryQueuedErrorIsLoggedWithTheLabel)
{
    testsupport::RecordingLog log;
    glEnable(GLenum(0xFFFF)); // GL_INVALID_ENUM
    BlendingUtils::checkGlError(QStringLiteral("before X"));
    EXPECT_EQ(log.errors(), std::vector<std::string>{"OpenGL error before X: 0x0500"});
    EXPECT_TRUE(log.has(BaseLogger::ELevel_Error, kUtilsTag, "0x0500"));

    // Each kind is reported by its code; a checked queue is empty.
    struct Case {
        std::function<void()> provoke;
        const char* label;
        const char* line;
    };
    // An unpack alignment must be 1, 2, 4 or 8, so 3 is an invalid value, and glEnd without
    // glBegin is an invalid operation. GL ignores both calls apart from the error, so no state
    // needs restoring.
    const Case cases[] = {
        {[] { glPixelStorei(GL_UNPACK_ALIGNMENT, 3); }, "value", "OpenGL error value: 0x0501"},
        {[] { glEnd(); }, "operation", "OpenGL error operation: 0x0502"},
    };
    for (const Case& c : cases) {
        log.clear();
        c.provoke();
        BlendingUtils::checkGlError(QString::fromLatin1(c.label));
        // The second check must add no line, which shows that the first one emptied the queue.
        BlendingUtils::checkGlError(QStringLiteral("after"));
        EXPECT_EQ(log.errors(), std::vector<std::string>{c.line});
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(BlendingUtilsGlTest, CapabilitiesOfTheCurrentContext)
{
    EXPECT_TRUE(BlendingUtils::hasCurrentContext());
    EXPECT_TRUE(BlendingUtils::isTextureSupported());
    EXPECT_TRUE(BlendingUtils::isOpenGlUsable());

    const QStringList names = BlendingUtils::extensionList();
    ASSERT_FALSE(names.isEmpty());
    QStringList sorted = names;
    sorted.sort(Qt::CaseSensitive);
    EXPECT_EQ(names, sorted);
    const QString some = names.first();
    // The lookup ignores case, though the list itself is sorted with case.
    EXPECT_TRUE(BlendingUtils::hasExtension(some.toLower()));
    // A plain substring search would accept this shortened name.
    EXPECT_FALSE(BlendingUtils::hasExtension(some.left(some.size() - 1))) << "whole names only";
    EXPECT_EQ(
        BlendingUtils::isNpotSupported(), names.contains(QStringLiteral("GL_ARB_texture_non_power_of_two")));

    const BlendingUtils::GlCapabilities figures = BlendingUtils::capabilities();
    // 64 is the smallest limit that OpenGL permits.
    EXPECT_GE(figures.maxTextureSize, 64);
    EXPECT_FALSE(figures.renderer.empty());
    EXPECT_FALSE(figures.vendor.empty());
    EXPECT_FALSE(figures.version.empty());
    EXPECT_EQ(figures.nonPowerOfTwo, BlendingUtils::isNpotSupported());
    // Which memory figures a driver reports varies, so unknown is accepted for each of them.
    for (std::int64_t value : {figures.memory.availableTextureMemory, figures.memory.dedicatedVideoMemory,
             figures.memory.totalAvailableVideoMemory, figures.memory.evictedVideoMemory,
             figures.memory.mainMemory})
        EXPECT_TRUE(value == -1 || value >= 0) << value;
}

TEST_F(BlendingUtilsGlTest, ScanDrawingPassesAndRestoredState)
{
    std::vector<bool> passes;
    std::vector<GLboolean> blendingSeen;
    // The blend state is read inside the callback, because it is switched back before the drawing
    // function returns.
    const auto draw = [&](bool secondPass) {
        passes.push_back(secondPass);
        GLboolean blending = GL_FALSE;
        glGetBooleanv(GL_BLEND, &blending);
        blendingSeen.push_back(blending);
    };
    rendering::drawScanWithBlending(draw);
    // The first pass runs with blending off and the second with it on.
    EXPECT_EQ(passes, (std::vector<bool>{false, true}));
    EXPECT_EQ(blendingSeen, (std::vector<GLboolean>{GL_FALSE, GL_TRUE}));
    rendering::drawScanWithoutBlending(draw);
    // The list keeps growing over both calls; drawing without blending adds one first pass and no
    // second.
    EXPECT_EQ(passes, (std::vector<bool>{false, true, false}));

    // Starts as false so that a failed read cannot pass. A channel left masked would spoil
    // whatever is drawn next.
    GLboolean mask[4] = {GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE};
    glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    EXPECT_TRUE(mask[0] && mask[1] && mask[2] && mask[3]);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));

    testsupport::RecordingLog log;
    // An empty function is reported once per call, and no GL error is left behind.
    rendering::drawScanWithBlending({});
    rendering::drawScanWithoutBlending({});
    EXPECT_EQ(log.errors().size(), 2u);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

} // namespace
