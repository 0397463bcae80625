#pragma once

namespace testsupport {

// The calling process's resident memory in bytes (from /proc/self/statm),
// for soaks that check memory stays flat.
long long residentBytes();

} // namespace testsupport
