#pragma once

#include "device/hwdata/UserData.h"

namespace Utilities {
namespace UserDataArchive {

// The five sections of a record as top-level objects of an archive, in the
// order every stored form carries them: roi, sensor, undistortion, colour,
// info. Instantiated for the portable, text and native binary archives.
template <class OArchive> void save(OArchive& archive, const UserData& data);
template <class IArchive> void load(IArchive& archive, UserData& data);

} // namespace UserDataArchive
} // namespace Utilities
