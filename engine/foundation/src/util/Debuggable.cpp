#include "foundation/util/Debuggable.h"

#include <boost/filesystem/operations.hpp>

namespace utilities {

Debuggable::Debuggable(std::string debugName)
    : m_debugName(std::move(debugName))
{
}

Debuggable::~Debuggable() = default;

void Debuggable::setDebugParent(const std::string& parentPath)
{
    m_debugPath = parentPath + "/" + m_debugName + "/";
    boost::filesystem::create_directories(m_debugPath);
}

} // namespace utilities
