#include "testsupport/TempDir.h"

#include <cstdlib>
#include <iterator>
#include <stdexcept>
#include <system_error>

#include <unistd.h>

namespace testsupport {

namespace {
// The home variables, then the two that say whose home they point at.
const char* const kVariables[] = {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME",
    "XDG_STATE_HOME", "XDG_RUNTIME_DIR", "QP_TEST_HOME", "QP_TEST_HOME_OWNER"};
const char* const kFolders[] = {"", ".config", ".local/share", ".cache", ".local/state", "run"};
constexpr int kHomeVariables = 6;

std::string processId()
{
    return std::to_string(static_cast<long long>(getpid()));
}

// The home a parent test process made, where this process is its test
// binary started again: HOME still points at it, and its maker is this
// process's parent.
std::optional<std::filesystem::path> inheritedHome()
{
    const char* home = std::getenv("HOME");
    const char* made = std::getenv("QP_TEST_HOME");
    const char* owner = std::getenv("QP_TEST_HOME_OWNER");
    if (!home || !made || !owner || std::string(home) != made
        || std::to_string(static_cast<long long>(getppid())) != owner)
        return std::nullopt;
    std::error_code ignored;
    if (!std::filesystem::is_directory(made, ignored))
        return std::nullopt;
    return std::filesystem::path(made);
}
} // namespace

TempDir::TempDir(const std::string& prefix)
    : TempDir(prefix, std::nullopt)
{
}

TempDir::TempDir(const std::string& prefix, const std::optional<std::filesystem::path>& theirs)
{
    if (theirs) {
        m_path = *theirs;
        m_owned = false;
        return;
    }
    // A death test's child dies holding its folders: it makes them in the
    // home it inherited, which the process that made the home removes.
    const std::optional<std::filesystem::path> parentHome = inheritedHome();
    const std::filesystem::path base
        = parentHome ? *parentHome / kFolders[5] : std::filesystem::temp_directory_path();
    if (parentHome)
        std::filesystem::create_directories(base);
    std::string pattern = (base / (prefix + "-XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot create a temporary folder from " + pattern);
    m_path = pattern;
}

TempDir::~TempDir()
{
    if (!m_owned)
        return;
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

TempHome::TempHome()
    : TempHome(inheritedHome())
{
}

TempHome::TempHome(const std::optional<std::filesystem::path>& inherited)
    : m_dir("qp-home", inherited)
{
    for (std::size_t i = 0; i < std::size(kVariables); ++i) {
        const char* old = std::getenv(kVariables[i]);
        m_saved[i] = {kVariables[i], old != nullptr, old ? old : ""};
    }
    if (inherited)
        return;
    for (int i = 0; i < kHomeVariables; ++i) {
        const std::filesystem::path folder = i == 0 ? m_dir.path() : m_dir.path() / kFolders[i];
        std::filesystem::create_directories(folder);
        if (i == 5)
            std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
        setenv(kVariables[i], folder.c_str(), 1);
    }
    setenv("QP_TEST_HOME", m_dir.path().c_str(), 1);
    setenv("QP_TEST_HOME_OWNER", processId().c_str(), 1);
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
