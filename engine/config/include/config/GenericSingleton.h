#pragma once

#include <memory>
#include <mutex>

// Holder of one process-wide object of T, built on the first call of
// instance() and deleted when the program's static objects are destroyed.
// Concurrent first callers wait for one construction; when the constructor
// throws, the exception reaches that caller and the next call tries again.
template <class T> class GenericSingleton {
public:
    GenericSingleton(const GenericSingleton&) = delete;
    GenericSingleton& operator=(const GenericSingleton&) = delete;

    static T* instance()
    {
        std::call_once(s_once, [] { s_instance.reset(new T); });
        return s_instance.get();
    }

protected:
    GenericSingleton() = default;
    ~GenericSingleton() = default;

private:
    static inline std::unique_ptr<T> s_instance;
    static inline std::once_flag s_once;
};
