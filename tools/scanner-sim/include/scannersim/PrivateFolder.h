#pragma once

#include <filesystem>
#include <string>

namespace scannersim {

// A fresh folder for the current user alone (mode 0700) with a random name
// starting `prefix` in the system temporary folder, for a simulator's
// socket or key. Throws std::runtime_error when none can be made.
std::filesystem::path makePrivateFolder(const std::string& prefix);

} // namespace scannersim
