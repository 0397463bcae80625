#pragma once

#include <string>
#include <vector>

namespace oal {

// The whole file as it is (no line-end conversion). A file that cannot be
// opened gives an empty string and a message on standard error.
std::string readTextFile(const std::string& path);

// Regular files of directory (not recursive) named prefix, one or more
// decimal digits, ".", extension: f1.png, f2.png, f10.png for prefix "f" and
// extension "png". Prefix and extension are plain text. Returns the full
// paths in natural order, or in byte order when plainOrder is set. A
// directory that cannot be read raises boost::filesystem::filesystem_error.
std::vector<std::string> listNumberedFiles(
    const std::string& directory, const std::string& extension, const std::string& prefix, bool plainOrder);

} // namespace oal
