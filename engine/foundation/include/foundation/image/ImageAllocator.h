#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace core {

namespace Detail {

// Bytes taken from the heap beyond the pixels: room to move the start to a
// 32-byte boundary and to keep the block's own address just before it.
constexpr std::size_t kImageBlockOverhead = 40;
constexpr std::size_t kImagePixelAlignment = 32;

// Heap block size for width x height elements of elementSize bytes; throws
// core::Exception when the size does not fit in size_t (never an undersized block).
std::size_t imageBlockBytes(std::uint32_t width, std::uint32_t height, std::size_t elementSize);

// Takes a registered, 32-byte aligned block for pixelBytes bytes and returns
// the pixel start.
void* allocateImageBlock(std::size_t pixelBytes, std::size_t blockBytes, bool zeroFill);

// Unregisters and frees the block of a pixel start. Never throws: a block the
// registry does not know is logged and left alone.
void releaseImageBlock(void* pixelStart) noexcept;

struct ImageBlockDeleter {
    void operator()(void* pixelStart) const noexcept { releaseImageBlock(pixelStart); }
};

} // namespace Detail

// Allocates the pixels of managed images.
template <typename T> class ImageAllocator {
public:
    struct Allocation {
        std::shared_ptr<T> pixels;
        std::size_t bytesPerLine = 0;
    };

    // Throws core::Exception "cannot allocate memory: width or height is 0"
    // (function "alloc") for an empty size, core::Exception for a size beyond
    // the address space, std::bad_alloc when the heap is exhausted.
    static Allocation alloc(std::uint32_t width, std::uint32_t height, bool zeroFill)
    {
        const std::size_t blockBytes = Detail::imageBlockBytes(width, height, sizeof(T));
        const std::size_t pixelBytes = blockBytes - Detail::kImageBlockOverhead;
        T* start = static_cast<T*>(Detail::allocateImageBlock(pixelBytes, blockBytes, zeroFill));
        Allocation result;
        result.pixels = std::shared_ptr<T>(start, Detail::ImageBlockDeleter());
        result.bytesPerLine = std::size_t(width) * sizeof(T);
        return result;
    }
};

} // namespace core
