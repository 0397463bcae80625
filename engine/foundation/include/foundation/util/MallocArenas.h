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

// Gives the pages that freed memory leaves in every arena back to the system.
// For after a large release made of many blocks (a scan's kept frames): the
// allocator keeps blocks of that size in its arenas, and without a trim the
// process stays as large as at its peak. Takes a few milliseconds per
// gigabyte held. Returns whether any memory went back; false outside glibc.
bool releaseFreedMemory();

} // namespace pb_utilities
