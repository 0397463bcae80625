#pragma once

#include <string>

namespace oal {

// Forms file paths below a base directory and a subdirectory.
class FileIO {
public:
    FileIO() = default;
    explicit FileIO(const char* baseDirectory)
        : m_baseDirectory(baseDirectory)
    {
    }

    // Appended as it is; no separator is added.
    void appendToSubDirectory(const std::string& text) { m_subDirectory += text; }

    // base/sub/name; with an empty subdirectory the result holds "//".
    std::string getPath(const std::string& name) const;
    std::string getFilePath(const std::string& name) const { return getPath(name); }
    // sub/name, or name alone with an empty subdirectory.
    std::string getRelativePath(const std::string& name) const;

    const std::string& baseDirectory() const { return m_baseDirectory; }
    const std::string& subDirectory() const { return m_subDirectory; }

private:
    std::string m_baseDirectory = "./";
    std::string m_subDirectory;
};

} // namespace oal
