#include "foundation/io/Directories.h"

#include "foundation/logging/BaseLogger.h"

#include <boost/filesystem/operations.hpp>

namespace oal {

namespace {

constexpr const char* kTag = "./oal/logfile/fileio";

const boost::filesystem::path& initialPath()
{
    static const boost::filesystem::path path = boost::filesystem::current_path();
    return path;
}

} // namespace

std::string currentWorkingDirectory()
{
    std::string parent = initialPath().parent_path().string();
    LoggerSingleton::instance().logInfo(kTag, "Current working directory: %s", parent.c_str());
    return parent;
}

bool createDirectory(const std::string& path)
{
    if (boost::filesystem::is_directory(path))
        return true;
    boost::system::error_code error;
    boost::filesystem::create_directories(path, error);
    if (error) {
        LoggerSingleton::instance().logWarning(
            kTag, "Cannot create the following directory: %s (%s)", path.c_str(), error.message().c_str());
        return false;
    }
    return true;
}

bool makeOwnerOnly(const std::string& path)
{
    boost::system::error_code error;
    boost::filesystem::permissions(path, boost::filesystem::owner_all, error);
    if (error)
        LoggerSingleton::instance().logWarning(
            kTag, "Cannot restrict the folder to its owner: %s (%s)", path.c_str(), error.message().c_str());
    return !error;
}

} // namespace oal
