/*
 * Makes a new, uniquely named folder under the system's temporary directory that only its owner
 * can enter.
 */
#include "scannersim/PrivateFolder.h"

#include <cstdlib>
#include <stdexcept>
#include <vector>

namespace scannersim {

std::filesystem::path makePrivateFolder(const std::string& prefix)
{
    const std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    std::vector<char> text(pattern.begin(), pattern.end());
    // mkdtemp writes the chosen name over the X's, so it needs writable, null-terminated text.
    text.push_back('\0');
    if (!mkdtemp(text.data()))
        throw std::runtime_error(
            "cannot make a private folder in " + std::filesystem::temp_directory_path().string());
    return std::filesystem::path(text.data());
}

} // namespace scannersim
