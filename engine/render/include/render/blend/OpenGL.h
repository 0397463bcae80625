#pragma once

#include "foundation/frame/ImageWithTransform.h"
#include "foundation/pose/Pose.h"
#include "render/blend/GlesBackend.h"
#include "render/blend/TextureGrid.h"
#include "render/blend/TextureRef.h"
#include "render/blend/TextureTypes.h"

#include <boost/shared_ptr.hpp>

class QMatrix4x4;

namespace rendering {

struct DebugItem;

// The painter of the OpenGL blender: turns live images into texture
// references (textures of their own, or cells of the current grid), refreshes
// a reference a newer frame takes over, and draws references and debug items
// in the blender's passes. Runs on the thread whose context is current.
//
//     rendering::OpenGL painter(width, height, true, false);
//     TextureRef::Pointer texture = painter.copyImage(liveImage);
//     painter.beginPass(1); painter.drawTexture(texture, place, projection, 1, nullptr); painter.endPass();
class OpenGL {
public:
    using ImageType = Utilities::Types::Basic::ImageWithTransform;
    using Pointer = boost::shared_ptr<OpenGL>;

    // width x height is the full frame size, at which every frame is drawn.
    OpenGL(int width, int height, bool colour, bool nonPowerOfTwo);
    // Releases the programs and the grid; the context must be current.
    ~OpenGL();
    OpenGL(const OpenGL&) = delete;
    OpenGL& operator=(const OpenGL&) = delete;

    // A new reference holding the image; empty when the image cannot be held
    // (no pixels, a layout the options do not describe, no cell to be had).
    TextureRef::Pointer copyImage(const ImageType& image);
    // Puts the image's pixels into the reference; an image of another size or
    // layout than the reference's is refused.
    void update(const ImageType& image, const TextureRef::Pointer& reference);
    // Drops the grid: later frames have this size.
    void setImageSize(int width, int height);
    // Drops the painter's hold on the current grid; its cells keep it alive.
    void releaseGrid();

    void beginPass(int pass);
    void drawTexture(const TextureRef::Pointer& reference, const Utilities::Types::Basic::pose2& position,
        const QMatrix4x4& projection, int pass, const DebugItem* debugItem);
    void drawDebugItem(const DebugItem* debugItem, const QMatrix4x4& projection);
    void endPass();

    void initialiseProgram();
    // Destroys the programs; the next pass builds them again.
    void cleanupGl();

    // Size limit of new grid textures; 0 (the default) reads the configured
    // "maxTextureSize" of the current profile when a grid is made.
    void setMaxTextureSize(int size) { m_maxTextureSizeOverride = size; }

    const Dimensions& dimensions() const { return m_dimensions; }
    const boost::shared_ptr<TextureGrid>& grid() const { return m_grid; }
    bool isProgramInitialised() const { return m_programInitialised; }
    const Options& options() const { return m_options; }

private:
    // Why the image cannot go into a texture, or null when it can.
    const char* unusableReason(const ImageType& image) const;
    int maxTextureSize() const;

    Dimensions m_dimensions;
    boost::shared_ptr<TextureGrid> m_grid;
    bool m_programInitialised = false;
    GlesPrograms m_programs;
    Options m_options;
    int m_maxTextureSizeOverride = 0;
};

} // namespace rendering
