#pragma once

#include <cstddef>

namespace logviewer {

// Writes all bytes, going on after interruptions and short writes; false when
// the descriptor refuses them.
bool writeAll(int fd, const char* bytes, std::size_t length);

// Closes a descriptor if it is one (negative values are ignored).
void closeDescriptor(int fd);

} // namespace logviewer
