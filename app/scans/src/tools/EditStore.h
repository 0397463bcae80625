/*
 * Gives the edit tools one shared ScanManager, reached through a lazy singleton.
 */
#pragma once

#include "scans/store/ScanManager.h"

#include "logbook/GenericLazySingleton.h"

namespace scans_detail {

inline ScanManager& scanStore()
{
    return *pb_utilities::GenericLazySingleton<ScanManager>::instance();
}

} // namespace scans_detail
