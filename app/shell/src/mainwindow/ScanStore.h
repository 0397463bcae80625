#pragma once

#include "scans/store/ScanManager.h"

namespace shell {

// The process's scan store, which the window shows and hands to extensions.
inline ScanManager& scanStore()
{
    return *pb_utilities::GenericLazySingleton<ScanManager>::instance();
}

} // namespace shell
