#pragma once

#include "logbook/GenericLazySingleton.h"

namespace Utilities {

namespace detail {
// A type of the extension's own, so that its holder is never the one the
// program or another library keeps for T.
template <class T> struct ExtensionHeld : T {
};
} // namespace detail

// The extensions' own lazily built single instance of T: the program's
// lazy singleton over a type of the extension's own. Extensions are built
// with hidden symbols, so each extension library keeps its own holder, and
// an extension's instance is apart from the program's and from every other
// extension's. Construction is as the program's: once, on one thread, tried
// again after a constructor threw.
template <class T> class GenericLazySingleton {
public:
    static T* instance() { return pb_utilities::GenericLazySingleton<detail::ExtensionHeld<T>>::instance(); }
};

} // namespace Utilities
