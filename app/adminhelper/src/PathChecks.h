#pragma once

#include "Descriptor.h"

#include <cstddef>
#include <string>
#include <vector>

namespace adminhelper {

// Longest name a placed module, package or skin may have.
constexpr std::size_t kMaxNameLength = 128;

// The components of an absolute path. Repeated and trailing slashes are
// ignored; a relative path, a "." or ".." component or an over-long path is
// refused (Refusal, naming `what`), never resolved.
std::vector<std::string> pathComponents(const std::string& path, const std::string& what);

std::string joinComponents(const std::vector<std::string>& components);

// Letters, digits, '.', '_' and '-', not starting with '.', at most
// kMaxNameLength characters: a name that stays a direct child of its folder
// and cannot be mistaken for the helper's own hidden temporary entries.
bool isSafeName(const std::string& name);

// Opens a folder from "/" one component at a time, each relative to the
// descriptor of its parent and never following a symbolic link, so the
// folder reached is the one the path names at this moment and nothing can
// be swapped in later: the descriptor is used from then on. Missing
// components are made (mode 0755) when `create` is set. Refusal when a
// component is a symbolic link or not a folder; Failure when one cannot be
// opened or made.
Descriptor openFolder(const std::vector<std::string>& components, bool create);

// A hidden, not yet used name beside `name`, for building a replacement.
std::string temporarySiblingName(const std::string& name);

} // namespace adminhelper
