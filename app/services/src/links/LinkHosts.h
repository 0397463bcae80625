#pragma once

// The hosts behind the fixed web addresses, set when the program is built.
namespace pb_utilities {
namespace LinkHosts {

constexpr const char* kProxyProbe = "www.example.com";
constexpr const char* kModulesUpdater = "modules.update.velmor.com";
constexpr const char* kUpdater = "update.velmor.com";
constexpr const char* kDownload = "download.velmor.com";

} // namespace LinkHosts
} // namespace pb_utilities
