#include "foundation/image/ImageMemoryRegistry.h"

#include <new>

namespace core {

ImageMemoryRegistry& ImageMemoryRegistry::instance()
{
    // Never destroyed: images released during static destruction must still
    // find their registry.
    static ImageMemoryRegistry* registry = new ImageMemoryRegistry;
    return *registry;
}

void ImageMemoryRegistry::registerBlock(const void* block, std::size_t bytes)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_blocks.emplace(block, bytes).second)
        throw std::bad_alloc();
    m_total += bytes;
}

bool ImageMemoryRegistry::unregisterBlock(const void* block, std::size_t& bytes)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_blocks.find(block);
    if (it == m_blocks.end() || m_total < it->second)
        return false;
    bytes = it->second;
    m_total -= bytes;
    m_blocks.erase(it);
    return true;
}

std::uint64_t ImageMemoryRegistry::totalBytes() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_total;
}

std::size_t ImageMemoryRegistry::blockCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_blocks.size();
}

} // namespace core
