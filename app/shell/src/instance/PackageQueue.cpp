/*
 * Collects package paths, from the start-up and from later messages, in one pending list once
 * classifyPackagePath() has accepted them. Refused paths are logged and dropped.
 */
#include "shell/instance/PackageQueue.h"

#include "shell/instance/InstanceMessage.h"

#include "veneer/Logger.h"

namespace shell {

namespace {

log4cplus::Logger& logger()
{
    static log4cplus::Logger instance = Logging::Secret::getLogger("Ui.Demo.Packages");
    return instance;
}

} // namespace

void PackageQueue::installXpaksDuringSplashScreen(const QString& path)
{
    // An empty path means that no package was given, so it is not logged as a refusal.
    if (!path.isEmpty())
        enqueue(path);
}

void PackageQueue::packageReceived(const QString& path)
{
    enqueue(path);
}

void PackageQueue::enqueue(const QString& path)
{
    const InstanceRequest request = classifyPackagePath(path);
    if (request.kind == InstanceRequest::EKind_Refused) {
        QLOG_WARN(logger()) << "Refused package" << path << ":" << request.reason;
        return;
    }
    // A path already waiting is not added again; the list keeps the order of arrival.
    if (m_pending.contains(request.path))
        return;
    m_pending << request.path;
    QLOG_INFO(logger()) << "Package queued, waiting for the user to confirm its installation"
                           " (this build has no package installer yet):"
                        << request.path;
}

} // namespace shell
