#pragma once

namespace pb_utilities {

// How many malloc arenas a program that runs the engine keeps by default.
constexpr int kEngineMallocArenas = 2;

// Caps glibc's malloc arenas at `arenas`, unless the MALLOC_ARENA_MAX
// environment variable is set (then the allocator has already taken it and
// it stands). Call it first thing in main(), before threads start: an arena
// that exists stays.
//
// Why: the engine's many threads (link readers, decoders, trackers, the
// blender) each get an arena of their own under glibc's default of up to
// eight per core, and memory one of them frees lingers in its arena instead
// of serving the next allocation elsewhere; a process that scans again and
// again grows by hundreds of megabytes before it levels off. A couple of
// shared arenas keep what is resident close to what the program holds.
// Returns whether the cap was set. Does nothing outside glibc.
bool limitMallocArenas(int arenas = kEngineMallocArenas);

} // namespace pb_utilities
