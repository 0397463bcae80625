#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>

namespace pb_utilities {

// Removes all but the `keep` most recently changed plain files of the folder
// (not below it) whose names `matches` accepts, so that a folder that gains
// a file per run stays bounded; the number of files removed. A missing
// folder, or a file that cannot be removed, is left as it is.
std::size_t keepNewestFiles(const std::filesystem::path& folder,
    const std::function<bool(const std::string& name)>& matches, std::size_t keep);

} // namespace pb_utilities
