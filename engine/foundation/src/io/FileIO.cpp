#include "foundation/io/FileIO.h"

namespace oal {

std::string FileIO::getPath(const std::string& name) const
{
    return m_baseDirectory + "/" + m_subDirectory + "/" + name;
}

std::string FileIO::getRelativePath(const std::string& name) const
{
    return m_subDirectory.empty() ? name : m_subDirectory + "/" + name;
}

} // namespace oal
