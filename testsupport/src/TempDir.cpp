#include "testsupport/TempDir.h"

#include <cstdlib>
#include <stdexcept>
#include <system_error>

namespace testsupport {

TempDir::TempDir(const std::string& prefix)
{
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot create a temporary folder from " + pattern);
    m_path = pattern;
}

TempDir::~TempDir()
{
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

namespace {
const char* const kVariables[]
    = {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME", "XDG_RUNTIME_DIR"};
const char* const kFolders[] = {"", ".config", ".local/share", ".cache", ".local/state", "run"};
} // namespace

TempHome::TempHome()
    : m_dir("qp-home")
{
    for (int i = 0; i < 6; ++i) {
        const char* old = std::getenv(kVariables[i]);
        m_saved[i] = {kVariables[i], old != nullptr, old ? old : ""};
        const std::filesystem::path folder = i == 0 ? m_dir.path() : m_dir.path() / kFolders[i];
        std::filesystem::create_directories(folder);
        if (i == 5)
            std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
        setenv(kVariables[i], folder.c_str(), 1);
    }
}

TempHome::~TempHome()
{
    for (const Saved& saved : m_saved) {
        if (saved.wasSet)
            setenv(saved.name.c_str(), saved.value.c_str(), 1);
        else
            unsetenv(saved.name.c_str());
    }
}

} // namespace testsupport
