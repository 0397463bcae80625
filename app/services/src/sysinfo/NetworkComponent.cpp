/*
 * Counts the network as always available and passes the public address lookup, with its time limit
 * in milliseconds, on to PublicIP.
 */
#include "services/sysinfo/SystemInfoComponents.h"

#include "services/network/PublicIP.h"

namespace System {

bool SystemInfoNetworkComponent::isAvailable() const
{
    return true;
}

QString SystemInfoNetworkComponent::publicIp(int timeoutMs) const
{
    return PublicIP::fetchPublicIp(timeoutMs);
}

} // namespace System
