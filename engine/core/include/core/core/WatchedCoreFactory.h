#pragma once

#include "core/core/CoreFactoryCatalogueAbstract.h"
#include "core/kit/CoreAccess.h"

#include <QList>

#include <memory>
#include <mutex>

namespace Core {

// A core factory for the facade that remembers the last core it built, so a
// caller driving the facade (a tool, a test) can read how far the running
// scan has got. It holds the core weakly: the facade stays its owner.
class WatchedCoreFactory {
public:
    explicit WatchedCoreFactory(std::shared_ptr<CoreFactoryCatalogueAbstract> catalogue = nullptr);
    WatchedCoreFactory(const WatchedCoreFactory&) = delete;
    WatchedCoreFactory& operator=(const WatchedCoreFactory&) = delete;

    // The factory to register with the facade; it refers to this object,
    // which must outlive the facade's use of it.
    velmor::CoreFactory factory();

    // Frames the running scan has registered, or the last scan once it has
    // stopped (until the next starts); 0 without a core.
    int registeredFrames() const;
    // What the core cuts off each delivered frame (left, top, right,
    // bottom); empty without a core.
    QList<int> clipOffsets() const;

private:
    std::shared_ptr<CoreFactoryCatalogueAbstract> m_catalogue;
    mutable std::mutex m_mutex;
    std::weak_ptr<velmor::CoreAccess> m_access;
};

} // namespace Core
