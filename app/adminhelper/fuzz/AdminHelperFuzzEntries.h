#pragma once

#include <cstddef>
#include <cstdint>

// The entry of the administrator helper's fuzz target, shared by its
// fuzzer's main and the test that replays the seed corpus; false when the
// input broke an invariant.
namespace qpfuzz {

// The helper's arguments, the input cut at its zero bytes: each one read as
// a path and as a name, then given to remove-module and link-active-skin
// over all-users folders of their own. A path's components hold no "." or
// ".." and read back the same; a safe name is one entry of its folder; and
// nothing outside the module an argument names is removed.
bool adminHelperArguments(const std::uint8_t* data, std::size_t size);

} // namespace qpfuzz
