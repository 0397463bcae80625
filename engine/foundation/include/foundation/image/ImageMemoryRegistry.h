#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>

namespace core {

// The process-wide record of live pixel blocks of managed images: what the
// engine holds in image memory at any moment, and a guard against releasing
// a block twice or releasing a block it never handed out.
class ImageMemoryRegistry {
public:
    static ImageMemoryRegistry& instance();

    // Throws std::bad_alloc when the address is registered already.
    void registerBlock(const void* block, std::size_t bytes);
    // False (and nothing changed) when the block is unknown or the total would
    // go below zero; otherwise the block's size is returned through bytes.
    bool unregisterBlock(const void* block, std::size_t& bytes);

    std::uint64_t totalBytes() const;
    std::size_t blockCount() const;

private:
    ImageMemoryRegistry() = default;

    mutable std::mutex m_mutex;
    std::uint64_t m_total = 0;
    std::map<const void*, std::size_t> m_blocks;
};

} // namespace core
