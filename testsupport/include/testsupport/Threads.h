#pragma once

#include <string>

namespace testsupport {

// Threads of this process whose name is the given one, as Linux keeps it (at
// most 15 characters: a longer name is cut there).
int threadsNamed(const std::string& name);

// Whether the threads of that name have left the process, polled as
// eventually() does. A thread that was joined, or that Qt's wait for it has
// let go, can still be listed for a moment: the joiner is woken before the
// thread's entry goes, and the thread's own end (its thread-local state
// freed) comes after.
bool threadsGone(const std::string& name);

} // namespace testsupport
