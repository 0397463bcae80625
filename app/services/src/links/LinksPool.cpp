#include "services/links/LinksPool.h"

#include "LinkHosts.h"

namespace pb_utilities {

namespace {
QString address(const char* host, const char* path)
{
    return QStringLiteral("http://") + QLatin1String(host) + QLatin1String(path);
}
} // namespace

QString LinksPool::systemProxyProbeLink() const
{
    return address(LinkHosts::kProxyProbe, "/");
}

QString LinksPool::modulesUpdaterUrl() const
{
    return address(LinkHosts::kModulesUpdater, "/");
}

QString LinksPool::updaterBaseUrl() const
{
    return address(LinkHosts::kUpdater, "/?");
}

QString LinksPool::versionTransitionUrl() const
{
    return address(LinkHosts::kDownload, "/transition_v12_to_v15");
}

} // namespace pb_utilities
