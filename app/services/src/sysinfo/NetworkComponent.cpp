#include "services/sysinfo/SystemInfoComponents.h"

#if __has_include("services/network/PublicIP.h")
#include "services/network/PublicIP.h"
#define QP_HAS_PUBLIC_IP 1
#endif

namespace System {

bool SystemInfoNetworkComponent::isAvailable() const
{
    return true;
}

QString SystemInfoNetworkComponent::publicIp(int timeoutMs) const
{
#ifdef QP_HAS_PUBLIC_IP
    return PublicIP::fetchPublicIp(timeoutMs);
#else
    Q_UNUSED(timeoutMs)
    return notAvailableText();
#endif
}

} // namespace System
