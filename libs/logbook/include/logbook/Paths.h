#pragma once

namespace pb_utilities {
namespace Paths {

// The scope of a per-scope folder. Other values are accepted by the lookups
// and yield the empty string; the fixed underlying type makes every int a
// value the enumeration can hold, so such a value is well defined.
enum EScope : int {
    EScope_Global = 0, // all users of the machine
    EScope_User = 1, // the current user
};

} // namespace Paths
} // namespace pb_utilities
