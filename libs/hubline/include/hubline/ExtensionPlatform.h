#pragma once

// What a module built for this platform says and carries: the platform word
// of its description's "os" element, and the file-name suffix of its library
// ("lib" + the description's "dll" name + the suffix).
namespace Modules {
constexpr const char kOS[] = "linux";
constexpr const char kLibrarySuffix[] = ".so";
} // namespace Modules
