/*
 * Turns fuzz input into arguments for two of the helper's verbs and tells whether the rules held.
 * The bytes are cut into strings; for each one the test folders are put back, the path and name
 * checks are judged by their results, both verbs run, and the disk is looked at last. The folder
 * tree is built once per process and shared by later calls, so each argument starts by repairing
 * what the one before it may have removed.
 */
#include "AdminHelperFuzzEntries.h"
#include "ScratchFolder.h"

#include "HelperFolders.h"
#include "PathChecks.h"
#include "Verbs.h"

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace qpfuzz {

namespace {

namespace fs = std::filesystem;

// The all-users folders of the entry: an installed module "keep" and a skin
// "Blue", with a file beside the root that nothing may touch.
struct Folders {
    Folders()
    {
        const fs::path base = fs::path(scratchFolder()) / "admin";
        const fs::path product = base / "root" / "Product";
        helper.product = product.string();
        helper.extensions = (product / "extensions").string();
        helper.skins = (product / "skins").string();
        helper.activeSkinLink = (product / "active").string();
        keep = product / "extensions" / "keep";
        outside = base / "outside";
        fs::create_directories(product / "skins" / "Blue");
        fs::create_directories(outside);
    }
    // Errors are dropped here: a "keep" that could not be put back shows up in the entry's check
    // after the verbs, unless the argument is "keep" itself.
    void restore() const
    {
        std::error_code ignored;
        fs::create_directories(keep, ignored);
        fs::create_directories(fs::path(helper.skins) / "Blue", ignored);
    }

    adminhelper::HelperFolders helper;
    fs::path keep;
    fs::path outside;
};

const Folders& folders()
{
    static const Folders made;
    return made;
}

// The bytes a, 0, b give {"a", "b"}; empty input gives one empty argument. A third zero byte opens
// a fourth argument and ends the loop, so that one stays empty.
std::vector<std::string> argumentsOf(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::string> arguments(1);
    for (std::size_t i = 0; i < size && arguments.size() <= 3; ++i) {
        if (data[i] == 0)
            arguments.emplace_back();
        else
            arguments.back() += static_cast<char>(data[i]);
    }
    return arguments;
}

// Joining and splitting again must change nothing: "/a//b/" gives {"a", "b"}, joined "/a/b", which
// splits into the same two.
bool readsAsPath(const std::string& argument)
{
    try {
        const std::vector<std::string> components = adminhelper::pathComponents(argument, "the argument");
        for (const std::string& component : components) {
            if (component.empty() || component == "." || component == ".."
                || component.find('/') != std::string::npos)
                return false;
        }
        return adminhelper::pathComponents(adminhelper::joinComponents(components), "the path") == components;
    } catch (const std::runtime_error&) {
        return true; // refused, as the helper refuses it
    }
}

// Only an accepted name has rules to keep, so a refused one passes.
bool readsAsName(const std::string& argument)
{
    if (!adminhelper::isSafeName(argument))
        return true;
    return argument.find('/') == std::string::npos && argument != "." && argument != ".."
        && argument.size() <= adminhelper::kMaxNameLength;
}

} // namespace

bool adminHelperArguments(const std::uint8_t* data, std::size_t size)
{
    const Folders& all = folders();
    bool holds = true;
    for (const std::string& argument : argumentsOf(data, size)) {
        all.restore();
        holds = holds && readsAsPath(argument) && readsAsName(argument);
        try {
            adminhelper::removeModule(all.helper, argument);
        } catch (const std::runtime_error&) {
        }
        try {
            adminhelper::linkActiveSkin(all.helper, argument);
        } catch (const std::runtime_error&) {
        }
        // Only an argument spelled exactly "keep" may make that module disappear.
        holds = holds && fs::is_directory(all.outside) && (argument == "keep" || fs::is_directory(all.keep));
    }
    return holds;
}

} // namespace qpfuzz
