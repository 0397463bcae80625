#pragma once

#include <filesystem>
#include <string>

namespace testsupport {

// A fresh folder under the system temporary folder, removed with everything
// in it when the object goes out of scope.
class TempDir {
public:
    explicit TempDir(const std::string& prefix = "qp-test");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path operator/(const std::string& name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};

// Points HOME and the XDG base variables at folders inside a TempDir for the
// object's lifetime, and restores the previous values afterwards.
class TempHome {
public:
    TempHome();
    ~TempHome();
    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;

    const std::filesystem::path& home() const { return m_dir.path(); }

private:
    TempDir m_dir;
    struct Saved {
        std::string name;
        bool wasSet;
        std::string value;
    };
    Saved m_saved[6];
};

} // namespace testsupport
