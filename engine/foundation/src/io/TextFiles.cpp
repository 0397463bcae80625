#include "foundation/io/TextFiles.h"
#include "foundation/io/RegularFile.h"

#include "foundation/io/NaturalCompare.h"

#include <boost/filesystem/operations.hpp>

#include <algorithm>
#include <fstream>
#include <iostream>

namespace oal {

std::string readTextFile(const std::string& path)
{
    std::optional<std::string> text = readRegularFile(path);
    if (!text) {
        std::cerr << "Unable to open the file '" << path << "'" << std::endl;
        return std::string();
    }
    return std::move(*text);
}

namespace {

bool isNumberedName(const std::string& name, const std::string& prefix, const std::string& extension)
{
    const std::string suffix = "." + extension;
    if (name.size() <= prefix.size() + suffix.size())
        return false;
    if (name.compare(0, prefix.size(), prefix) != 0)
        return false;
    if (name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return false;
    const auto digitsBegin = name.begin() + static_cast<std::ptrdiff_t>(prefix.size());
    const auto digitsEnd = name.end() - static_cast<std::ptrdiff_t>(suffix.size());
    return std::all_of(digitsBegin, digitsEnd, [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

std::vector<std::string> listNumberedFiles(
    const std::string& directory, const std::string& extension, const std::string& prefix, bool plainOrder)
{
    namespace fs = boost::filesystem;
    std::vector<std::string> paths;
    for (const fs::directory_entry& entry : fs::directory_iterator(directory)) {
        if (!fs::is_regular_file(entry.status()))
            continue;
        if (isNumberedName(entry.path().filename().string(), prefix, extension))
            paths.push_back(entry.path().string());
    }
    if (plainOrder) {
        std::sort(paths.begin(), paths.end());
    } else {
        // Names equal in natural order (f1, f01) fall back to byte order, so
        // the listing does not depend on the directory's order.
        std::sort(paths.begin(), paths.end(), [](const std::string& a, const std::string& b) {
            const int c = naturalCompare(a, b);
            return c != 0 ? c < 0 : a < b;
        });
    }
    return paths;
}

} // namespace oal
