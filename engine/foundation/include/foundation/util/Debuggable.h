#pragma once

#include <string>

namespace utilities {

// Gives an engine object a debug name and, once its parent is known, a debug
// folder nested under the parent's.
class Debuggable {
public:
    explicit Debuggable(std::string debugName);
    virtual ~Debuggable();

    // Debug folder becomes parent/name/ and is created with every missing
    // folder above it; a failure raises boost::filesystem::filesystem_error.
    virtual void setDebugParent(const std::string& parentPath);

    const std::string& debugPath() const { return m_debugPath; }
    const std::string& debugName() const { return m_debugName; }

private:
    std::string m_debugPath;
    std::string m_debugName;
};

} // namespace utilities
