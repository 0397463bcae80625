#pragma once

// Entries that reach settings, resources or standard paths need a Qt
// application object. The tests that replay the corpora have one; a fuzzer
// makes one on its first input. Header only, like FuzzCorpus.h.

#include <QCoreApplication>

namespace qpfuzz {

inline void ensureApplication()
{
    if (QCoreApplication::instance() != nullptr)
        return;
    static int argc = 1;
    static char name[] = "fuzzer";
    static char* argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
}

} // namespace qpfuzz
