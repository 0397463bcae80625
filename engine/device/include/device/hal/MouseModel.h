#pragma once

#include <cstdint>

namespace Utilities {

// The kind of scanner behind a HAL; the engine chooses its processing chain
// by it.
enum EMouseModel : std::int32_t {
    EMouseModel_spindrel = 0,
    EMouseModel_tarvello = 1,
    EMouseModel_thornel = 2,
    EMouseModel_pellomar = 3,
    EMouseModel_vantor = 4,
    // A HAL without a device that makes test frames.
    EMouseModel_Dummy = 0xFFFC,
    EMouseModel_Undefined = 0xFFFF,
};

} // namespace Utilities
