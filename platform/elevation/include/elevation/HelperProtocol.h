#pragma once

// What the administrator helper and its callers agree on: the helper's verbs
// and its exit codes. The helper takes exactly one verb and its arguments.
namespace platform::elevation::protocol {

// place SOURCE DESTINATION: copies a folder or file into the all-users
// extensions folder or the skins folder.
constexpr const char kPlace[] = "place";
// set-setting KEY VALUE: one machine-wide setting of the program.
constexpr const char kSetSetting[] = "set-setting";
// link-active-skin DESTINATION: points the active skin link at a skin folder.
constexpr const char kLinkActiveSkin[] = "link-active-skin";
// remove-module ID: removes the module folder of that id from the all-users
// extensions folder.
constexpr const char kRemoveModule[] = "remove-module";
// install-package PACKAGE SIGNATURE: installs a signed Debian package of the program.
constexpr const char kInstallPackage[] = "install-package";
constexpr const char kVersion[] = "--version";

constexpr int kExitDone = 0;
// An argument was refused; nothing was changed.
constexpr int kExitRefused = 2;
// The operation failed; nothing half-done was left behind.
constexpr int kExitFailed = 3;

} // namespace platform::elevation::protocol
