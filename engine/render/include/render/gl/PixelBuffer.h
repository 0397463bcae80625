#pragma once

#include "foundation/image/ImageBase.h"
#include "render/gl/GlHeaders.h"

#include <cstdint>
#include <memory>
#include <mutex>

namespace oal {

// A staging area for a texture's pixels. A texture uses it on each update as:
// setPack(false), setup() or fill(), bind(), uploadsThroughGl(), data(), the
// upload, unbind(), setChanged(false).
class Buffer {
public:
    virtual ~Buffer() = default;
    // The pixel address to write or read; holds the buffer's lock until
    // unmap(), also when it returns null.
    virtual void* map() = 0;
    virtual void unmap() = 0;
    virtual std::int64_t size() const = 0;
    virtual void setDynamic(bool dynamic) = 0;
    // stride <= 0 means the width.
    virtual void setup(
        std::int32_t width, std::int32_t height, std::int32_t bitsPerPixel, std::int32_t stride)
        = 0;
    virtual void fill(const std::shared_ptr<core::ImageBase>& image) = 0;
    // Whether the texture uploads with glTexImage2D / glTexSubImage2D from data().
    virtual bool uploadsThroughGl() const = 0;
    virtual void setPack(bool pack) = 0;
    virtual void* data() const = 0;
    virtual void setChanged(bool changed) = 0;
    virtual void bind() = 0;
    virtual void unbind() = 0;
    virtual void beginUnpack() = 0;
    virtual void endUnpack() = 0;
};

// A GL pixel buffer object: fill() copies an image into GL memory at once, and
// the texture upload then reads from the bound buffer.
class PixelBuffer : public Buffer {
public:
    PixelBuffer() = default;
    PixelBuffer(const PixelBuffer&) = delete;
    PixelBuffer& operator=(const PixelBuffer&) = delete;
    // Needs the buffer's context current.
    ~PixelBuffer() override;

    // Whether GL pixel buffer objects can be used; they are core since GL 2.1.
    static bool isSupported() { return true; }

    void* map() override;
    void unmap() override;
    std::int64_t size() const override { return m_size; }
    void setDynamic(bool dynamic) override;
    void setup(
        std::int32_t width, std::int32_t height, std::int32_t bitsPerPixel, std::int32_t stride) override;
    void fill(const std::shared_ptr<core::ImageBase>& image) override;
    bool uploadsThroughGl() const override { return true; }
    void setPack(bool pack) override;
    void* data() const override { return m_data; }
    void setChanged(bool changed) override { m_changed = changed; }
    // Binds the buffer (reallocating it after a change) together with the
    // unpack state its rows need; unbind() undoes both.
    void bind() override;
    void unbind() override;
    void beginUnpack() override;
    void endUnpack() override;

    // Size or usage changed: the GL storage is remade at the next bind and the
    // texture uploads again.
    bool isChanged() const { return m_changed; }
    GLenum target() const { return m_target; }
    GLuint bufferId() const { return m_bufferId; }
    std::int32_t width() const { return m_width; }
    std::int32_t height() const { return m_height; }
    std::int32_t bytesPerRow() const { return m_bytesPerRow; }
    std::int32_t stride() const { return m_stride; }
    std::int32_t bitsPerPixel() const { return m_bitsPerPixel; }

protected:
    void bindBuffer();
    void unbindBuffer();

    std::int64_t m_size = 0;
    GLuint m_bufferId = 0;
    GLenum m_target = GL_PIXEL_UNPACK_BUFFER;
    std::int32_t m_width = 0;
    std::int32_t m_height = 0;
    std::int32_t m_bytesPerRow = 0;
    std::int32_t m_stride = 0;
    std::int32_t m_bitsPerPixel = 0;
    bool m_dynamic = true;
    bool m_changed = false;
    bool m_pack = false;
    void* m_data = nullptr;
    std::mutex m_mutex;
};

// Keeps the pixels in an engine image in main memory and points the GL at
// them; copies nothing.
class PixelImageBuffer : public PixelBuffer {
public:
    PixelImageBuffer() = default;
    ~PixelImageBuffer() override;

    void* map() override;
    void unmap() override;
    void fill(const std::shared_ptr<core::ImageBase>& image) override;
    void bind() override;
    void unbind() override;

    // Takes the image as the buffer's pixels; false for a pixel order it
    // cannot describe to the GL.
    bool assign(const std::shared_ptr<core::ImageBase>& image);
    // Makes sure the buffer holds an image of that geometry.
    void allocate(std::int32_t width, std::int32_t height, std::int32_t bitsPerPixel);

    const std::shared_ptr<core::ImageBase>& image() const { return m_image; }

private:
    std::shared_ptr<core::ImageBase> m_image;
};

// A buffer shared with the GL through an EGL image. The engine makes no
// native graphic buffers, so it reports itself unsupported and never
// uploads; it is kept so owners can ask for it by kind.
class GBuffer : public PixelBuffer {
public:
    GBuffer() = default;
    ~GBuffer() override;

    void* map() override;
    void unmap() override;
    void fill(const std::shared_ptr<core::ImageBase>& image) override;
    bool uploadsThroughGl() const override { return false; }
    void bind() override;
    void unbind() override { }

private:
    void* m_nativeBuffer = nullptr;
    void* m_eglImage = nullptr;
};

} // namespace oal
