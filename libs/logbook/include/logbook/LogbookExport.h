#pragma once

// Symbols of liblogbook that other binaries may bind. The library is built
// with hidden visibility, so only what carries this mark is exported.
#if defined(__GNUC__)
#define LOGBOOK_EXPORT __attribute__((visibility("default")))
#else
#define LOGBOOK_EXPORT
#endif
