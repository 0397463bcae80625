#pragma once

#include <string>

namespace testsupport {

// Where a shared library that the test links comes from and what it exports,
// for tests that pin down a library's interface.
class LoadedLibrary {
public:
    // `soname` as the library was linked, e.g. "liblogbook.so.0"; the library
    // must be loaded already.
    explicit LoadedLibrary(const std::string& soname);
    ~LoadedLibrary();
    LoadedLibrary(const LoadedLibrary&) = delete;
    LoadedLibrary& operator=(const LoadedLibrary&) = delete;

    bool isLoaded() const { return m_handle != nullptr; }

    // Whether the library itself (not one it depends on) exports the symbol
    // of this mangled name.
    bool exports(const std::string& mangledName) const;

    // The file of the loaded library that defines the symbol found through
    // this library's lookup scope, or an empty string.
    std::string definingFile(const std::string& mangledName) const;

private:
    void* m_handle;
    std::string m_file;
};

} // namespace testsupport
