#include "elevation/ElevatedCommands.h"
#include "elevation/HelperProtocol.h"

#include <QDir>
#include <QFileInfo>

namespace platform::elevation {

namespace {

// The helper refuses relative paths: its working folder is not the caller's.
QString absolute(const QString& path)
{
    return path.isEmpty() ? path : QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

} // namespace

ElevatedResult HelperCommandLine::place(const QString& source, const QString& destination)
{
    return runHelper({QLatin1String(protocol::kPlace), absolute(source), absolute(destination)});
}

ElevatedResult HelperCommandLine::setSetting(const QString& key, const QString& value)
{
    return runHelper({QLatin1String(protocol::kSetSetting), key, value});
}

ElevatedResult HelperCommandLine::linkActiveSkin(const QString& destination)
{
    return runHelper({QLatin1String(protocol::kLinkActiveSkin), absolute(destination)});
}

ElevatedResult HelperCommandLine::removeModule(const QString& id)
{
    // The id goes as it is: the helper checks it and finds the folder itself.
    return runHelper({QLatin1String(protocol::kRemoveModule), id});
}

} // namespace platform::elevation
