/*
 * Hands out a function that builds cores and remembers the last access it made, so that frame
 * count and clip offsets can be read later. The mutex guards that one shared pointer, which does
 * not keep the core alive.
 */
#include "core/core/WatchedCoreFactory.h"

#include "core/core/Core.h"
#include "core/core/CoreFacadeAccess.h"
#include "core/factory/CoreFactoryCatalogue.h"

namespace Core {

WatchedCoreFactory::WatchedCoreFactory(std::shared_ptr<CoreFactoryCatalogueAbstract> catalogue)
    : m_catalogue(catalogue ? std::move(catalogue) : std::make_shared<CoreFactoryCatalogue>())
{
}

velmor::CoreFactory WatchedCoreFactory::factory()
{
    // The lambda captures this, so the object must outlive the returned function.
    return [this](const std::shared_ptr<core::Configuration>& configuration) {
        std::shared_ptr<velmor::CoreAccess> access = makeCoreAccess(configuration, m_catalogue);
        // Locked only after the build, so queries never wait for it.
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_access = access;
        return access;
    };
}

int WatchedCoreFactory::registeredFrames() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    const auto access = std::dynamic_pointer_cast<CoreFacadeAccess>(m_access.lock());
    return access && access->core() ? access->core()->getScanFrameCount() : 0;
}

QList<int> WatchedCoreFactory::clipOffsets() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    const auto access = std::dynamic_pointer_cast<CoreFacadeAccess>(m_access.lock());
    return access && access->core() ? access->core()->getClipOffsets() : QList<int>();
}

} // namespace Core
