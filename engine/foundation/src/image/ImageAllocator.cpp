#include "foundation/image/ImageAllocator.h"

#include "foundation/image/Exception.h"
#include "foundation/image/ImageMemoryRegistry.h"
#include "foundation/logging/BaseLogger.h"

#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

namespace core::Detail {

namespace {

constexpr const char* kAllocatorTag = "./core/image/image_allocator";

void* blockOf(void* pixelStart)
{
    void* block = nullptr;
    std::memcpy(&block, static_cast<std::uint8_t*>(pixelStart) - sizeof(void*), sizeof(void*));
    return block;
}

} // namespace

std::size_t imageBlockBytes(std::uint32_t width, std::uint32_t height, std::size_t elementSize)
{
    if (width == 0 || height == 0)
        QP_CORE_THROW("cannot allocate memory: width or height is 0", "alloc");
    // Pixel offsets are signed 64-bit, and no heap hands out more than this.
    constexpr std::size_t kMax = std::size_t(std::numeric_limits<std::ptrdiff_t>::max());
    const std::size_t elements = std::size_t(width) * std::size_t(height); // fits: 32 x 32 bits
    if (elements > (kMax - kImageBlockOverhead) / elementSize)
        QP_CORE_THROW("cannot allocate memory: image too large", "alloc");
    return elements * elementSize + kImageBlockOverhead;
}

void* allocateImageBlock(std::size_t pixelBytes, std::size_t blockBytes, bool zeroFill)
{
    void* block = std::malloc(blockBytes);
    if (!block)
        throw std::bad_alloc();
    // First 32-byte boundary with room for the block address (and a spare
    // byte) in front of it; it lies at most 40 bytes into the block.
    const std::uintptr_t address = reinterpret_cast<std::uintptr_t>(block);
    const std::uintptr_t start = (address + 9 + (kImagePixelAlignment - 1)) & ~(kImagePixelAlignment - 1);
    void* pixelStart = reinterpret_cast<void*>(start);
    std::memcpy(static_cast<std::uint8_t*>(pixelStart) - sizeof(void*), &block, sizeof(void*));
    try {
        ImageMemoryRegistry::instance().registerBlock(block, blockBytes);
    } catch (...) {
        std::free(block);
        throw;
    }
    if (zeroFill)
        std::memset(pixelStart, 0, pixelBytes);
    return pixelStart;
}

void releaseImageBlock(void* pixelStart) noexcept
{
    if (!pixelStart)
        return;
    try {
        void* block = blockOf(pixelStart);
        std::size_t bytes = 0;
        if (!ImageMemoryRegistry::instance().unregisterBlock(block, bytes)) {
            // Freeing a block the registry does not know would corrupt the
            // heap; leaking it is the lesser harm.
            LoggerSingleton::instance().logError(
                kAllocatorTag, "release of an image block that is not registered");
            return;
        }
        std::free(block);
    } catch (...) {
        LoggerSingleton::instance().logError(kAllocatorTag, "release of an image block failed");
    }
}

} // namespace core::Detail
