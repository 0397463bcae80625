#include "foundation/util/NewestFiles.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace pb_utilities {

std::size_t keepNewestFiles(const std::filesystem::path& folder,
    const std::function<bool(const std::string& name)>& matches, std::size_t keep)
{
    namespace fs = std::filesystem;
    std::vector<std::pair<fs::file_time_type, fs::path>> files;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code entryError;
        if (!it->is_regular_file(entryError) || !matches(it->path().filename().string()))
            continue;
        const fs::file_time_type changed = it->last_write_time(entryError);
        if (!entryError)
            files.emplace_back(changed, it->path());
    }
    if (files.size() <= keep)
        return 0;
    // Newest first; equal times by name, so the same files go every time.
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : a.second > b.second;
    });
    std::size_t removed = 0;
    for (std::size_t i = keep; i < files.size(); ++i)
        removed += fs::remove(files[i].second, error) ? 1 : 0;
    return removed;
}

} // namespace pb_utilities
