#pragma once

// A private folder (mode 0700) made once per process in the temporary
// folder and removed at exit, for the fuzz entries that read files: they
// write the bytes under test there. Header only, like FuzzCorpus.h.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace qpfuzz {

namespace detail {

struct ScratchFolder {
    ScratchFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "qp-fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("no scratch folder for fuzzing");
        path = pattern;
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    std::string path;
};

} // namespace detail

inline const std::string& scratchFolder()
{
    static const detail::ScratchFolder folder;
    return folder.path;
}

// Writes the bytes to scratchFolder()/name and returns the path.
inline std::string writeScratchFile(const std::string& name, const std::uint8_t* data, std::size_t size)
{
    std::string path = scratchFolder() + "/" + name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path;
}

} // namespace qpfuzz
