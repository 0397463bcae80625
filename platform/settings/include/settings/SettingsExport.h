#pragma once

// Symbols of the platform settings layer that other binaries may bind. The
// library is built with hidden visibility, so only what carries this mark is
// exported.
#if defined(__GNUC__)
#define SETTINGS_EXPORT __attribute__((visibility("default")))
#else
#define SETTINGS_EXPORT
#endif
