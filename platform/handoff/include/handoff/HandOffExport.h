#pragma once

// Symbols of the hand-off layer that other binaries may bind.
#if defined(__GNUC__)
#define HANDOFF_EXPORT __attribute__((visibility("default")))
#else
#define HANDOFF_EXPORT
#endif
