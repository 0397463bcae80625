#pragma once

#include <string>

namespace adminhelper {

// The folders the helper may write into, as the program's path registry
// names them for all users: the extensions folder, the skins folder and the
// active skin link beside it, all under <all-users root>/<product word>.
struct HelperFolders {
    std::string product;
    std::string extensions;
    std::string skins;
    std::string activeSkinLink;
};

// Elevated, the helper reads no environment at all (it clears it first):
// the all-users root is the one the program was built with. Not elevated,
// it has no more rights than its caller and honours the override the
// program honours (QP_ALL_USERS_ROOT). Throws Failure when the root is not
// an absolute path.
HelperFolders helperFolders(bool elevated);

} // namespace adminhelper
