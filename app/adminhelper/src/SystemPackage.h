#pragma once

#include <string>

namespace adminhelper {

// install-package PACKAGE SIGNATURE: installs a Debian package of the
// program. Both files are first copied into a fresh folder that only the
// helper's user can reach, the copy is checked against the detached
// signature (SHA-256) and the machine's update key (machine setting
// "Updater/updatePublicKey"), and only the checked copy goes to dpkg; the
// caller's files are never installed in place. Not elevated (tests), the
// private folder lies in $TMPDIR and $QP_SYSTEM_PACKAGE_INSTALLER may name
// a stand-in for dpkg. Refusal when a file or the signature does not pass,
// Failure when the installation fails; the private folder is always removed.
void installSystemPackage(bool elevated, const std::string& package, const std::string& signature);

} // namespace adminhelper
