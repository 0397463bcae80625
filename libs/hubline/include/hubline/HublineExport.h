#pragma once

// Symbols of libhubline that other binaries may bind. The library is built
// with hidden visibility, so only what carries this mark is exported.
#if defined(__GNUC__)
#define HUBLINE_EXPORT __attribute__((visibility("default")))
#else
#define HUBLINE_EXPORT
#endif
