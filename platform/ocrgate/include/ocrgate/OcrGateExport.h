#pragma once

// Symbols of libocrgate that other binaries may bind. The library is built
// with hidden visibility, so only what carries this mark is exported.
#if defined(__GNUC__)
#define OCRGATE_EXPORT __attribute__((visibility("default")))
#else
#define OCRGATE_EXPORT
#endif
