#pragma once

// Symbols of the keychain layer that other binaries may bind. The library is
// built with hidden visibility, so only what carries this mark is exported.
#if defined(__GNUC__)
#define KEYCHAIN_EXPORT __attribute__((visibility("default")))
#else
#define KEYCHAIN_EXPORT
#endif
