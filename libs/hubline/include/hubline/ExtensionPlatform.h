#pragma once

// What a module built for this program says and carries: the platform word
// of its description's "os" element (the word modules and packages of this
// system have always carried, which the package tools check too), and the
// file-name suffix of this platform's libraries ("lib" + the description's
// "dll" name + the suffix).
namespace Modules {
constexpr const char kOS[] = "mac";
constexpr const char kLibrarySuffix[] = ".so";
} // namespace Modules
