#pragma once

// What the GL layer needs of the window-system binding; implemented once, in
// EglPlatform.cpp.

namespace oal::platform {

// Address of a GL or EGL function by name; null when the platform does not
// know it.
void* procAddress(const char* name);

} // namespace oal::platform
