#pragma once

#include <boost/thread/once.hpp>

#include <memory>

namespace pb_utilities {

// One lazily built instance of T per process, shared by every binary that
// binds the same holder. The first instance() call constructs T on exactly
// one thread while racing callers wait; when T's constructor throws, nothing
// is kept and the next call tries again. The instance lives until the holder
// is destroyed at process exit.
//
// A library that owns the instance of a class declares the instantiation
// `extern template class EXPORT GenericLazySingleton<T>;` in T's header and
// defines it in one source file, so that the holder exists once in the
// process whatever the symbol visibility of the binaries that use it.
template <class T> class GenericLazySingleton {
public:
    static T* instance()
    {
        boost::call_once(flag, &GenericLazySingleton::create);
        return t.get();
    }

private:
    static void create() { t.reset(new T()); }

    // unique_ptr and once_flag are both constant-initialised, so instance()
    // may be called during static initialisation of any other unit.
    static std::unique_ptr<T> t;
    static boost::once_flag flag;
};

template <class T> std::unique_ptr<T> GenericLazySingleton<T>::t;

template <class T> boost::once_flag GenericLazySingleton<T>::flag = BOOST_ONCE_INIT;

} // namespace pb_utilities
