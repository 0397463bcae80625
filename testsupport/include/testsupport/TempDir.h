#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace testsupport {

// A fresh folder under the system temporary folder, removed with everything
// in it when the object goes out of scope. In a test binary started again by
// its own death test, whose child dies without removing anything, the
// folder lies in the home it inherited (see TempHome), which goes with that
// home.
class TempDir {
public:
    explicit TempDir(const std::string& prefix = "qp-test");
    // An existing folder that another process owns: used, never removed.
    TempDir(const std::string& prefix, const std::optional<std::filesystem::path>& theirs);
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path operator/(const std::string& name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
    bool m_owned = true;
};

// Points HOME and the XDG base variables at folders inside a TempDir for the
// object's lifetime, and restores the previous values afterwards. A test
// binary started again by its own run (a death test's child, which dies
// without running destructors) keeps the home it inherited instead of
// leaving a fresh one behind.
class TempHome {
public:
    TempHome();
    ~TempHome();
    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;

    const std::filesystem::path& home() const { return m_dir.path(); }

private:
    explicit TempHome(const std::optional<std::filesystem::path>& inherited);

    TempDir m_dir;
    struct Saved {
        std::string name;
        bool wasSet;
        std::string value;
    };
    Saved m_saved[8]; // one for each variable it sets
};

} // namespace testsupport
