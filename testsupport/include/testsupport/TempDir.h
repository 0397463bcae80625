#pragma once

#include "testsupport/ScopedEnvironment.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

// A fresh folder under the system temporary folder, removed with everything
// in it when the object goes out of scope. In a test binary started again by
// its own death test, whose child dies without removing anything, the
// folder lies in the home it inherited (see TempHome), which goes with that
// home.
class TempDir {
public:
    explicit TempDir(const std::string& prefix = "qp-test");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path operator/(const std::string& name) const { return m_path / name; }

private:
    friend class TempHome;
    // With theirs, the home a parent test process made (see TempHome): used,
    // never removed.
    TempDir(const std::string& prefix, const std::optional<std::filesystem::path>& theirs);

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
    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;

    const std::filesystem::path& home() const { return m_dir.path(); }

private:
    explicit TempHome(const std::optional<std::filesystem::path>& inherited);

    TempDir m_dir;
    // The variables it set, restored when it goes.
    std::vector<std::unique_ptr<ScopedEnvironment>> m_set;
};

} // namespace testsupport
