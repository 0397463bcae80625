#pragma once

#include <boost/thread/once.hpp>

#include <memory>

namespace Utilities {

// The extensions' own lazily built single instance of T. Each extension
// library compiles its own holder (extensions are built with hidden
// symbols), so an extension's instance is apart from the program's and from
// every other extension's. The first instance() call constructs T on exactly
// one thread while racing callers wait; when T's constructor throws, nothing
// is kept and the next call tries again.
template <class T> class GenericLazySingleton {
public:
    static T* instance()
    {
        boost::call_once(flag, &GenericLazySingleton::create);
        return t.get();
    }

private:
    static void create() { t.reset(new T()); }

    static std::unique_ptr<T> t;
    static boost::once_flag flag;
};

template <class T> std::unique_ptr<T> GenericLazySingleton<T>::t;

template <class T> boost::once_flag GenericLazySingleton<T>::flag = BOOST_ONCE_INIT;

} // namespace Utilities
