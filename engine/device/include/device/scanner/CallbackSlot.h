#pragma once

#include <atomic>
#include <memory>
#include <utility>

namespace velmor {

// One registered callback, replaced by the caller's thread while the
// session's threads call it. A caller takes a reference to the callback
// registered at that moment and keeps it alive for the call: no allocation
// and no lock held while the callback runs.
template <class Callback> class CallbackSlot {
public:
    void set(Callback callback)
    {
        std::shared_ptr<const Callback> next;
        if (callback)
            next = std::make_shared<const Callback>(std::move(callback));
        std::atomic_store(&m_callback, std::move(next));
    }

    // Null when none is registered.
    std::shared_ptr<const Callback> get() const { return std::atomic_load(&m_callback); }

private:
    std::shared_ptr<const Callback> m_callback;
};

} // namespace velmor
