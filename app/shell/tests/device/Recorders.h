/*
 * Collects values pushed from one thread for a test to read on another; a mutex guards the vector,
 * and readers get a copy or the contents themselves, not a reference.
 */
#pragma once

#include "shell/device/DeviceState.h"

#include <mutex>
#include <string>
#include <utility>
#include <vector>

// Values as they arrive, from any thread.
template <class T> class Recorded {
public:
    void push(T value)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_values.push_back(std::move(value));
    }
    std::vector<T> values() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_values;
    }
    // The values so far, forgetting them.
    std::vector<T> take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::vector<T> values;
        // The swap empties the list under the same lock, so a value pushed meanwhile is kept for
        // the next take().
        values.swap(m_values);
        return values;
    }
    std::size_t size() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_values.size();
    }

private:
    mutable std::mutex m_mutex;
    std::vector<T> m_values;
};

using Reports = std::vector<int>;
