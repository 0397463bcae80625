/*
 * Turns camera frames into GL textures and draws them pass by pass. copyImage() checks a frame,
 * then puts it either in a texture of its own or in a cell of the shared grid m_grid, and hands
 * back a reference. update() later overwrites the pixels behind such a reference, and
 * drawTexture() draws it with the tile program that beginPass() builds on first use. The calls
 * issue GL commands, so the same GL context, or one sharing its objects, must be current
 * throughout, destruction included.
 */
#include "render/blend/OpenGL.h"

#include "config/ConfigManager.h"
#include "config/ConfigVis.h"
#include "foundation/logging/BaseLogger.h"
#include "render/blend/BlendingUtils.h"

#include <QMatrix4x4>

#include <boost/make_shared.hpp>

namespace rendering {

namespace {

constexpr const char* kTag = "./rendering/blending/Core.Blender.OpenGL";
const char* const kCopyImageText = "TextureRef::Pointer rendering::OpenGL::copyImage(const ImageType &)";
const char* const kUpdateText = "void rendering::OpenGL::update(const ImageType &, TextureRef::Pointer)";
constexpr int kDefaultMaxTextureSize = 2048;

BaseLogger& logger()
{
    return LoggerSingleton::instance();
}

// Rows of IplImages may be padded; the GL reads them with the image's own
// row length while the object lives.
class UnpackRowLength {
public:
    // Counts the row length in texels, as GL expects: a one-channel image 637 wide with rows of
    // 640 bytes sets 640, while one without padding leaves the state alone. The division treats a
    // channel as one byte and has to come out whole, so unusableReason() must have passed the
    // image first.
    explicit UnpackRowLength(const Utilities::Types::Basic::ImageWithTransform& image)
    {
        const int channels = image.image().channels();
        const int texels = channels > 0 ? image.image().bytesPerLine() / channels : 0;
        m_set = texels != image.image().width();
        if (m_set)
            glPixelStorei(GL_UNPACK_ROW_LENGTH, texels);
    }
    // Zero is GL's default and means that rows are as long as the upload is wide. Leaving the
    // value set would skew later uploads of other widths.
    ~UnpackRowLength()
    {
        if (m_set)
            glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    }
    // A copy would reset the row length when it died, while the first object still relied on it.
    UnpackRowLength(const UnpackRowLength&) = delete;
    UnpackRowLength& operator=(const UnpackRowLength&) = delete;

private:
    bool m_set = false;
};

} // namespace

OpenGL::OpenGL(int width, int height, bool colour, bool nonPowerOfTwo)
    : m_dimensions{width, height, width, height}
    , m_options{colour, nonPowerOfTwo}
{
}

OpenGL::~OpenGL()
{
    cleanupGl();
    m_programs.debugLines.reset();
    m_grid.reset();
}

// Returns null for a usable frame, otherwise a string literal that stays valid for logging. The
// test for missing pixels comes first because the later ones read the image's properties.
const char* OpenGL::unusableReason(const ImageType& image) const
{
    const auto& pixels = image.image();
    if (!pixels || pixels.width() <= 0 || pixels.height() <= 0 || !pixels.data())
        return "the image has no pixels";
    if (pixels.depth() != IPL_DEPTH_8U)
        return "the image is not of 8-bit pixels";
    const int channels = m_options.enableColors ? 4 : 1;
    if (pixels.channels() != channels)
        return m_options.enableColors ? "colour frames need 4 channels" : "grey frames need 1 channel";
    // With 4 channels and a width of 101, a row needs at least 404 bytes and a multiple of 4.
    // UnpackRowLength can express padding in whole texels, not in odd bytes.
    if (pixels.bytesPerLine() % channels != 0 || pixels.bytesPerLine() < pixels.width() * channels)
        return "the image's rows are not whole pixels";
    return nullptr;
}

// A positive override wins over the configuration; the built-in default serves when there is no
// configuration object.
int OpenGL::maxTextureSize() const
{
    if (m_maxTextureSizeOverride > 0)
        return m_maxTextureSizeOverride;
    const std::shared_ptr<Utilities::ConfigVis> config = Utilities::ConfigManager::instance()->getConfigVis();
    return config ? config->maxTextureSize() : kDefaultMaxTextureSize;
}

TextureRef::Pointer OpenGL::copyImage(const ImageType& image)
{
    BlendingUtils::checkGlError("before", kCopyImageText);
    const int width = image.image().width();
    const int height = image.image().height();
    // A grid has cells of one size, so a new frame size drops it, and the next grid is built to
    // fit.
    if (width != m_dimensions.imageWidth || height != m_dimensions.imageHeight)
        setImageSize(width, height);

    if (const char* reason = unusableReason(image)) {
        logger().logError(kTag, "Cannot make a texture of a %d x %d frame: %s", width, height, reason);
        return {};
    }

    TextureRef::Pointer reference;
    {
        UnpackRowLength rows(image);
        if (m_options.nonPowerOfTwo) {
            reference = boost::make_shared<TextureRef>(image.image().data(), m_dimensions, m_options, false);
        } else {
            // Replacing a full grid does not harm the frames in it: each TextureRef holds a share
            // of its grid, which keeps the old texture alive.
            if (!m_grid || m_grid->isFull())
                m_grid = boost::make_shared<TextureGrid>(m_options, width, height, maxTextureSize());
            int row = -1;
            int column = -1;
            // Fails when the grid has no cell at all, as when a frame is larger than the maximum
            // texture size. The caller then gets a null reference.
            if (m_grid->allocate(row, column)) {
                reference = boost::make_shared<TextureRef>(
                    image.image().data(), m_dimensions, m_grid, row, column, m_options, false);
            } else {
                logger().logError(kTag, "Unable to allocate a cell in the grid?");
            }
        }
    }
    BlendingUtils::checkGlError("in", kCopyImageText);
    return reference;
}

void OpenGL::update(const ImageType& image, const TextureRef::Pointer& reference)
{
    if (!reference || !reference->isLoaded())
        return;
    // The size to match is the one the reference reports, since m_dimensions may have moved on to
    // another frame size since it was made.
    const Dimensions& target = reference->dimensions();
    if (const char* reason = unusableReason(image)) {
        logger().logError(kTag, "Cannot update a texture from a %d x %d frame: %s", image.image().width(),
            image.image().height(), reason);
        return;
    }
    // A larger image would write past the texture or into the neighbouring cells.
    if (image.image().width() != target.imageWidth || image.image().height() != target.imageHeight) {
        logger().logError(kTag, "Cannot update a %d x %d texture from a %d x %d frame", target.imageWidth,
            target.imageHeight, image.image().width(), image.image().height());
        return;
    }
    {
        UnpackRowLength rows(image);
        reference->update(image.image().data());
    }
    BlendingUtils::checkGlError("in", kUpdateText);
}

// Changes the image size and leaves the display size as constructed. An object made for 640 x 480
// that gets 1280 x 960 frames still draws them 640 x 480 units large.
void OpenGL::setImageSize(int width, int height)
{
    m_grid.reset();
    m_dimensions.imageWidth = width;
    m_dimensions.imageHeight = height;
}

// Gives up this object's share; cells already handed out keep the texture alive, and the next
// frame that needs a cell starts a new grid.
void OpenGL::releaseGrid()
{
    m_grid.reset();
}

// Has to come before drawTexture() and drawDebugItem(), which use the programs built here.
void OpenGL::beginPass(int pass)
{
    if (!m_programInitialised)
        initialiseProgram();
    glesBeginPass(m_programs, pass);
}

void OpenGL::drawTexture(const TextureRef::Pointer& reference, const Utilities::Types::Basic::pose2& position,
    const QMatrix4x4& projection, int pass, const DebugItem* debugItem)
{
    if (!reference)
        return;
    reference->draw(position, projection, m_programs.tile, pass, debugItem, kWholeFrame);
}

void OpenGL::drawDebugItem(const DebugItem* debugItem, const QMatrix4x4& projection)
{
    glesDrawDebugItem(m_programs, debugItem, projection);
}

void OpenGL::endPass()
{
    glesEndPass(m_programs);
}

void OpenGL::initialiseProgram()
{
    glesBuildTileProgram(m_programs);
    m_programInitialised = true;
}

// May be called repeatedly. Clearing the flag makes the next beginPass() build the programs again.
void OpenGL::cleanupGl()
{
    if (m_programInitialised)
        glesReleasePrograms(m_programs);
    m_programInitialised = false;
}

} // namespace rendering
