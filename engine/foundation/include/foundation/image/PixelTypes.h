#pragma once

#include <cstdint>

namespace core {

// Pixel element types: the pixels of a row are consecutive elements of one of
// these, so their sizes must stay exactly 1 to 4 bytes or floats.
struct uchar1 {
    std::uint8_t x;
};
struct uchar2 {
    std::uint8_t x, y;
};
struct uchar3 {
    std::uint8_t x, y, z;
};
struct uchar4 {
    std::uint8_t x, y, z, w;
};
struct float1 {
    float x;
};
struct float2 {
    float x, y;
};
struct float3 {
    float x, y, z;
};
struct float4 {
    float x, y, z, w;
};

static_assert(sizeof(uchar3) == 3 && sizeof(uchar4) == 4, "8-bit pixels must be packed");
static_assert(sizeof(float3) == 12 && sizeof(float4) == 16, "float pixels must be packed");

enum EPixelType : std::int32_t {
    EPixelType_uchar1 = 0,
    EPixelType_uchar2 = 1,
    EPixelType_uchar3 = 2,
    EPixelType_uchar4 = 3,
    EPixelType_float1 = 4,
    EPixelType_float2 = 5,
    EPixelType_float3 = 6,
    EPixelType_float4 = 7,
    // What the conversion helpers answer when nothing matches; no image carries it.
    EPixelType_Unsupported = 71,
};

// Channel order of the pixels. Images store and copy it; they never interpret it.
enum EColorFormat : std::int32_t {
    EColorFormat_Gray = 0,
    EColorFormat_RGB = 1,
    EColorFormat_BGR = 2,
    EColorFormat_RGBA = 3,
    EColorFormat_BGRA = 4,
    EColorFormat_Unset = 61,
};

struct Size {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t layers = 1;

    friend bool operator==(const Size& a, const Size& b)
    {
        return a.width == b.width && a.height == b.height && a.layers == b.layers;
    }
    friend bool operator!=(const Size& a, const Size& b) { return !(a == b); }
};

struct Rect {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;

    friend bool operator==(const Rect& a, const Rect& b)
    {
        return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
    }
    friend bool operator!=(const Rect& a, const Rect& b) { return !(a == b); }
};

// Compile-time facts of each element type.
template <typename T> struct PixelTraits;

#define QP_PIXEL_TRAITS(T, code, channelType, count)                                                         \
    template <> struct PixelTraits<T> {                                                                      \
        static constexpr EPixelType pixelType = code;                                                        \
        using Channel = channelType;                                                                         \
        static constexpr int channels = count;                                                               \
    };
QP_PIXEL_TRAITS(uchar1, EPixelType_uchar1, std::uint8_t, 1)
QP_PIXEL_TRAITS(uchar2, EPixelType_uchar2, std::uint8_t, 2)
QP_PIXEL_TRAITS(uchar3, EPixelType_uchar3, std::uint8_t, 3)
QP_PIXEL_TRAITS(uchar4, EPixelType_uchar4, std::uint8_t, 4)
QP_PIXEL_TRAITS(float1, EPixelType_float1, float, 1)
QP_PIXEL_TRAITS(float2, EPixelType_float2, float, 2)
QP_PIXEL_TRAITS(float3, EPixelType_float3, float, 3)
QP_PIXEL_TRAITS(float4, EPixelType_float4, float, 4)
#undef QP_PIXEL_TRAITS

// Bytes per pixel of a pixel type. Besides the eight element types it knows
// the two 3-byte kinds (50, 70) that only the OpenGL layer gives its images;
// any other code throws core::Exception "Unknown pixel type".
std::uint32_t depth(EPixelType pixelType);

} // namespace core
