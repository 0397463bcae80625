#pragma once

#include "foundation/image/ImageBase.h"
#include "render/gl/GlHeaders.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace oal {

class PixelBuffer;

// A GL texture that is also an engine image (pixel type, order, size, region
// of interest, properties), so it goes wherever an image is expected. All GL
// work is lazy: setters record what changed, bind() and update() do it. Use a
// texture only on the thread whose context is current, with the context its
// name was made in; destroy it there too. Textures attached to frame buffers
// or downloaded must be owned by a std::shared_ptr.
class Texture : public std::enable_shared_from_this<Texture>, public core::ImageBase {
public:
    // Names of the bindings a texture saves at most; one more throws.
    static constexpr std::size_t kBindingStackCapacity = 32;

    struct State {
        GLint minFilter = GL_NEAREST;
        GLint magFilter = GL_NEAREST;
        GLint wrapFilter = GL_CLAMP_TO_EDGE;
        std::int32_t unit = 0;
        std::int32_t extra = 0;
    };

    ~Texture() override;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // Binds on GL_TEXTURE0 + unit, making the name and uploading pending
    // content first; the name bound before is saved for unbind().
    virtual void bind();
    // Rebinds the name saved by bind(); without one, changes nothing.
    virtual void unbind();
    // GL_LINEAR for both filters when true, GL_NEAREST when false.
    virtual void setLinearFilter(bool linear);
    void setLinearFiltering(bool linear) { setLinearFilter(linear); }
    virtual void setUnit(std::int32_t unit);
    virtual std::int32_t getUnit() const;
    // An integer kept with the sampling state for the owner's use.
    virtual void setExtraState(std::int32_t value);
    // Also sets the image part's pixel type and order.
    virtual void setInternalFormat(GLenum format);
    // Allocates storage and uploads pending content.
    virtual void update() = 0;
    // Saves the name bound on the target; throws std::runtime_error
    // "Texture - cannot push, stack is full" past kBindingStackCapacity.
    virtual void pushBinding();
    virtual void popBinding();
    virtual GLenum textureTargetBinding() const = 0;
    // Sends the sampling state when it changed since it was last sent.
    virtual void applyParameters();

    GLenum textureTarget() const { return m_textureTarget; }
    GLenum getInternalFormat() const { return m_internalFormat; }
    GLuint textureId() const { return m_textureId; }
    const State& state() const { return m_state; }

    bool isAllocated() const { return m_allocated; }
    bool isDirty() const { return m_dirty; }
    bool isStateChanged() const { return m_stateChanged; }
    bool isBound() const { return m_bound; }
    std::size_t savedBindings() const { return m_bindingStack.size(); }

    // Owners set these before the first update. Content marked dirty is
    // uploaded at the next update; a storage-only texture has no source image
    // and only gets storage; with the pixel-buffer option uploads are staged in
    // a GL pixel buffer object.
    void setDirty(bool dirty) { m_dirty = dirty; }
    void setStorageOnly(bool storageOnly) { m_storageOnly = storageOnly; }
    void setUsePixelBuffer(bool use) { m_usePixelBuffer = use; }
    bool storageOnly() const { return m_storageOnly; }
    bool usePixelBuffer() const { return m_usePixelBuffer; }
    // The staging buffer, made by the first update; null before.
    const PixelBuffer* pixelBuffer() const { return m_pixelBuffer.get(); }

protected:
    explicit Texture(GLenum target);

    GLenum m_textureTarget;
    GLuint m_textureId = 0;
    bool m_allocated = false;
    bool m_dirty = true;
    bool m_stateChanged = true;
    bool m_bound = false;
    bool m_storageOnly = true;
    State m_state;
    GLenum m_internalFormat = GL_RGBA;
    std::vector<GLint> m_bindingStack;
    std::unique_ptr<PixelBuffer> m_pixelBuffer;
    bool m_usePixelBuffer = false;
};

// The pixel-transfer format of an internal format; GL_RGBA, with an error
// logged, for one outside the table.
GLenum formatFromInternalFormat(GLenum format);
// The pixel-transfer type of a format: float, short, int or byte.
GLenum typeFromFormat(GLenum format);

} // namespace oal
