#pragma once

#include "foundation/image/Property.h"
#include "render/gl/Texture.h"

#include <memory>

namespace oal {

// A GL_TEXTURE_2D texture that takes its content from an engine image.
//
//     auto texture = std::make_shared<oal::Texture2D>(image);
//     texture->setLinearFilter(true);
//     texture->bind();   // uploads
//     ...draw...
//     texture->unbind();
class Texture2D : public Texture {
public:
    Texture2D();
    // The default texture with setImage(image, true).
    explicit Texture2D(const std::shared_ptr<core::ImageBase>& image);
    ~Texture2D() override;

    // Its pixels live on the GPU: no bytes are reachable through the image part.
    std::uint64_t bytesPerLine() const override { return 0; }
    std::uint64_t pixelsPerLine() const override { return 0; }
    std::uint32_t bitsPerPixel() const override { return 0; }

    void update() override;
    GLenum textureTargetBinding() const override { return GL_TEXTURE_BINDING_2D; }

    // Sets the image part's pixel order only.
    virtual void setPixelOrder(std::int32_t order);
    // Reads the rectangle of width x height at (x, y) (lower left) back into
    // a new image of the matching pixel type, which becomes getImage(). A
    // negative width or height means the texture's.
    virtual void download(
        std::int32_t width = -1, std::int32_t height = -1, std::int32_t x = 0, std::int32_t y = 0);

    // New content, uploaded at the next bind; takes over the image's size,
    // pixel type, order and region of interest (the viewport), and with
    // copyProperties its properties. No GL call.
    void setImage(const std::shared_ptr<core::ImageBase>& image, bool copyProperties);
    // Size for a texture without image content; the viewport becomes the
    // whole texture. No GL call.
    void setSize(std::uint32_t width, std::uint32_t height);

    // For archives: the image part of a loaded texture, which gets storage of
    // that size at its first update.
    void restoreImagePart(
        core::EPixelType pixelType, core::EColorFormat order, const core::Size& size, const core::Rect& roi);

    // The source image, or after download() the image read back.
    const std::shared_ptr<core::ImageBase>& getImage() const { return m_image; }

private:
    std::shared_ptr<core::ImageBase> m_image;
};

// Links a texture holding the first plane of a two-plane image to the
// texture of its second (chroma) plane.
class PropertyUvPointer : public core::PropertyOf<PropertyUvPointer, std::shared_ptr<Texture2D>> {
public:
    static std::string propertyName() { return "core.oal.uv.pointer"; }
};

// An image of two planes (pixel type 50): a first plane of one byte per pixel
// and a chroma plane, which a texture uploads into a second texture.
class TwoPlaneImage {
public:
    virtual ~TwoPlaneImage() = default;
    virtual void* firstPlaneData() = 0;
    virtual void* secondPlaneData() = 0;
    virtual std::uint64_t secondPlaneBytesPerLine() const = 0;
};

} // namespace oal
