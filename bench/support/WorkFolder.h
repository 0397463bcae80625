#pragma once

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

namespace benchsupport {

// A benchmark's work folder: the one it was given, or a fresh one under /tmp
// that goes again when the benchmark ends.
class WorkFolder {
public:
    // An empty `given` makes /tmp/qp-<name>-XXXXXX; throws std::runtime_error
    // when that cannot be made.
    WorkFolder(std::filesystem::path given, const std::string& name)
        : m_path(std::move(given))
    {
        if (!m_path.empty())
            return;
        std::string pattern = "/tmp/qp-" + name + "-XXXXXX";
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error(name + ": cannot make a work folder");
        m_path = pattern;
        m_temporary = true;
    }
    ~WorkFolder()
    {
        if (!m_temporary)
            return;
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
    bool m_temporary = false;
};

} // namespace benchsupport
