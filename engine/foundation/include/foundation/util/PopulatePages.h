#pragma once

#include <cstddef>

namespace pb_utilities {

// Makes the whole pages inside a freshly allocated buffer present and
// writable in one call, instead of one page fault for each page as it is
// first written. For large buffers made at frame rate whose pages are new
// every time (the image pool's while a scan's frames pile up): the single
// call costs well under the faults. Leaves the contents as they are. Does nothing
// for buffers under 64 KiB, and where the kernel cannot do it (before Linux
// 5.14); returns whether the pages were populated.
bool populatePages(void* data, std::size_t bytes);

} // namespace pb_utilities
