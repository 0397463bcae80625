#pragma once

// Symbols of libveneer that other binaries may bind. The library is built
// with hidden visibility, so only what carries this mark is exported.
#if defined(__GNUC__)
#define VENEER_EXPORT __attribute__((visibility("default")))
#else
#define VENEER_EXPORT
#endif
