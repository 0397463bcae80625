#pragma once

// Names that every deliverable compiles in identically.
namespace Definitions {
// The product word: the user-based folders of the program lie under a folder
// of this name whatever the running application calls itself.
constexpr const char applicationName_VevoVu[] = "Quillpad";
constexpr const char organizationName[] = "Velmor";
} // namespace Definitions

namespace PathInfo {
constexpr const char appMonitorName[] = "Quillpad Monitoring";
constexpr const char appModuleInstallerName[] = "ModuleInstaller";
} // namespace PathInfo
