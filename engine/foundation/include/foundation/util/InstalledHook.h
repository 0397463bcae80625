#pragma once

#include <mutex>
#include <utility>

// A value that a higher layer installs once for a lower one to read: a
// builder the application provides, or settings filled from its store.
// Reads and writes may come from any thread; a read hands out a copy, so a
// later installation never changes what a reader already holds.
template <typename T> class InstalledHook {
public:
    InstalledHook() = default;
    explicit InstalledHook(T initial)
        : m_value(std::move(initial))
    {
    }
    InstalledHook(const InstalledHook&) = delete;
    InstalledHook& operator=(const InstalledHook&) = delete;

    // Installs `value` and returns what was installed before.
    T install(T value)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        std::swap(m_value, value);
        return value;
    }

    T current() const
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_value;
    }

private:
    mutable std::mutex m_lock;
    T m_value{};
};
