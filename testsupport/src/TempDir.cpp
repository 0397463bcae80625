#include "testsupport/TempDir.h"

#include <cstdlib>
#include <iterator>
#include <stdexcept>
#include <system_error>

#include <unistd.h>

namespace testsupport {

namespace {
// The home variables and their folders in the home; then the two that say
// whose home they point at.
const char* const kVariables[]
    = {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME", "XDG_RUNTIME_DIR"};
const char* const kFolders[] = {"", ".config", ".local/share", ".cache", ".local/state", "run"};
constexpr std::size_t kRuntimeFolder = 5;
const char* const kHomeMade = "QP_TEST_HOME";
const char* const kHomeOwner = "QP_TEST_HOME_OWNER";

std::string asText(pid_t process)
{
    return std::to_string(static_cast<long long>(process));
}

// The home a parent test process made, where this process is its test
// binary started again: HOME still points at it, and its maker is this
// process's parent.
std::optional<std::filesystem::path> inheritedHome()
{
    const char* home = std::getenv("HOME");
    const char* made = std::getenv(kHomeMade);
    const char* owner = std::getenv(kHomeOwner);
    if (!home || !made || !owner || std::string(home) != made || asText(getppid()) != owner)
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
        = parentHome ? *parentHome / kFolders[kRuntimeFolder] : std::filesystem::temp_directory_path();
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
    // An inherited home is set up already.
    if (inherited)
        return;
    for (std::size_t i = 0; i < std::size(kVariables); ++i) {
        const std::filesystem::path folder = i == 0 ? m_dir.path() : m_dir.path() / kFolders[i];
        std::filesystem::create_directories(folder);
        if (i == kRuntimeFolder)
            std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
        m_set.push_back(std::make_unique<ScopedEnvironment>(kVariables[i], folder.string()));
    }
    m_set.push_back(std::make_unique<ScopedEnvironment>(kHomeMade, m_dir.path().string()));
    m_set.push_back(std::make_unique<ScopedEnvironment>(kHomeOwner, asText(getpid())));
}

} // namespace testsupport
