/*
 * Derives the helper's all-users paths from one root. The root is trimmed and checked before the
 * folders are joined from it as plain strings; nothing is looked up or made on disk.
 */
#include "HelperFolders.h"

#include "HelperErrors.h"
#include "logbook/Definitions.h"

#include <cstdlib>

#ifndef QP_ALL_USERS_ROOT
#error "QP_ALL_USERS_ROOT names the all-users root the program was built with"
#endif

namespace adminhelper {

namespace {

// "/srv//" becomes "/srv", while "/" keeps its only slash.
std::string withoutTrailingSlashes(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// A variable that is set but empty counts as unset.
std::string environmentOr(const char* name, const std::string& fallback)
{
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? std::string(value) : fallback;
}

} // namespace

HelperFolders helperFolders(bool elevated)
{
    const std::string builtIn = QP_ALL_USERS_ROOT;
    const std::string root
        = withoutTrailingSlashes(elevated ? builtIn : environmentOr("QP_ALL_USERS_ROOT", builtIn));
    if (root.empty() || root.front() != '/')
        throw Failure("the all-users root '" + root + "' is not an absolute path");
    HelperFolders folders;
    // A root of "/" is dropped to an empty string here, or the path would start with two slashes.
    folders.product = (root == "/" ? std::string() : root) + "/" + Definitions::applicationName_VevoVu;
    folders.extensions = folders.product + "/extensions";
    folders.skins = folders.product + "/skins";
    folders.activeSkinLink = folders.product + "/active";
    return folders;
}

} // namespace adminhelper
