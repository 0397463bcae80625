#pragma once

#include "foundation/pose/Pose.h"
#include "render/blend/TextureTypes.h"
#include "render/gl/GlslShader.h"

#include <memory>

class QMatrix4x4;

namespace core {
class ImageBase;
}

namespace oal {
class ShaderProgram;
}

// The shader back end the painter and the texture references draw through:
// generic attributes and GLSL with attribute/varying only, no fixed-function
// state. Everything runs on the thread whose context is current.
namespace rendering {

class TextureRef;
struct DebugItem;

// The programs a painter draws with; both are made lazily.
struct GlesPrograms {
    // Draws one frame texture as a rotated quad with an optional soft border.
    oal::glsl_program* tile = nullptr;
    // Draws the lines of debug items.
    std::shared_ptr<oal::ShaderProgram> debugLines;
};

// Frame pixels come in blue, green, red, alpha order; the tile shader swaps
// them back, so colour textures are uploaded as RGBA unchanged. alpha adds
// the alpha channel to colour; aligned asks for 8-byte rows.
TextureFormat glesTextureFormat(bool colour, bool alpha, bool aligned);

// The tile program's vertex shader: aPosition (attribute 0) through the
// matrix aMatrix, aTextureCoord (attribute 1) on to vTextureCoord.
const char* glesTileVertexSource();
// Builds programs.tile; a compile failure is logged and the build goes on, a
// link failure is logged and leaves no tile program.
void glesBuildTileProgram(GlesPrograms& programs);
// Pass 0 draws opaque; any other pass blends with the border ramp and keeps
// the destination alpha.
void glesBeginPass(GlesPrograms& programs, int pass);
void glesEndPass(GlesPrograms& programs);
// One textured quad: quad in frame pixels, placed with its top-left corner at
// (placement.x, placement.y) live-image pixels and turned by placement.phi.
// Nothing is drawn without a program.
void glesDrawTile(const Utilities::Types::Basic::pose2& placement, const TileRect& quad,
    const TexRect& texCoords, const QMatrix4x4& projection, oal::glsl_program* program, int pass,
    const DebugItem* debugItem);
// The cross-bar of the item's pose and the lines to its two debug poses.
void glesDrawDebugItem(GlesPrograms& programs, const DebugItem* debugItem, const QMatrix4x4& projection);
void glesReleasePrograms(GlesPrograms& programs);
// Reading a texture back is not supported by this back end: logs and gives
// an empty image.
std::shared_ptr<core::ImageBase> glesReadImage(const TextureRef& reference);

} // namespace rendering
