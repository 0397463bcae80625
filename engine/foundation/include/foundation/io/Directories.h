#pragma once

#include <string>

namespace oal {

// The parent of the process's initial working directory (the working
// directory at the first call, remembered afterwards); empty for "/". Logged
// once per call.
std::string currentWorkingDirectory();

// True when path is a directory afterwards; missing parents are created. A
// failed creation is logged as a warning with the system's reason. A path
// whose status cannot be read for another reason than its absence raises
// boost::filesystem::filesystem_error.
bool createDirectory(const std::string& path);

// Gives the folder the mode 0700 (read, write and search for its owner
// alone); false, with a logged warning, when that fails.
bool makeOwnerOnly(const std::string& path);

} // namespace oal
