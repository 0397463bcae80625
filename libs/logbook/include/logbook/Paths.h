#pragma once

namespace pb_utilities {
namespace Paths {

// The scope of a per-scope folder. Other values are accepted by the lookups
// and yield the empty string.
enum EScope {
    EScope_Global = 0, // all users of the machine
    EScope_User = 1, // the current user
};

} // namespace Paths
} // namespace pb_utilities
