/*
 * Defines small pieces the components share, above all the text for facts that cannot be told.
 */
#include "services/sysinfo/SystemInfoCommons.h"

#include "services/sysinfo/GPUInfo.h"

namespace System {

// The references returned all name one static string, built at the first call.
const QString& notAvailableText()
{
    static const QString text = QStringLiteral("N/A");
    return text;
}

SystemInfoCommons::~SystemInfoCommons() = default;

GPUInfo::GPUInfo(QString adapterName, std::uint64_t vramBytes)
    : vram(vramBytes)
    , name(std::move(adapterName))
{
}

} // namespace System
