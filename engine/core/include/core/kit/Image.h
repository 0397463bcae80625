#pragma once

#include <cstdint>

namespace velmor {

// A rectangle in image pixels.
struct Rect {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;

    friend bool operator==(const Rect& a, const Rect& b)
    {
        return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
    }
    friend bool operator!=(const Rect& a, const Rect& b) { return !(a == b); }
};

// A finished scan as handed to the application: it owns a copy of the pixels,
// 4 bytes per pixel, rows top to bottom without gaps. A size of 0 means empty.
class Image {
public:
    Image() = default;
    // Copies width x height x 4 bytes from pixels. A width or height of 0 or
    // less, or no pixels, gives an empty image with the other fields kept.
    Image(const std::uint8_t* pixels, std::int32_t width, std::int32_t height, std::int32_t dpi,
        const Rect& selection, float rotation);
    Image(const Image& other);
    Image& operator=(const Image& other);
    Image(Image&& other) noexcept;
    Image& operator=(Image&& other) noexcept;
    ~Image();

    const std::uint8_t* getData() const { return m_data; }
    std::int32_t getWidth() const { return m_width; }
    std::int32_t getHeight() const { return m_height; }
    std::uint32_t getSize() const { return m_size; }
    std::int32_t getDpi() const { return m_dpi; }
    float getRotation() const { return m_rotation; }
    Rect getSelection() const { return m_selection; }

private:
    void swap(Image& other) noexcept;

    std::uint8_t* m_data = nullptr;
    std::int32_t m_width = 0;
    std::int32_t m_height = 0;
    std::uint32_t m_size = 0;
    std::int32_t m_dpi = 0;
    float m_rotation = 0.0F;
    Rect m_selection;
};

} // namespace velmor
