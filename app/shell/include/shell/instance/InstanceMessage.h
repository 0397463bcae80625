#pragma once

#include <QString>

namespace shell {

// What a message of a later start asks the running instance to do.
struct InstanceRequest {
    enum EKind { EKind_Show, EKind_ExtensionPackage, EKind_SkinPackage, EKind_Refused };
    EKind kind = EKind_Refused;
    // The package's absolute path; for a refusal, what was refused.
    QString path;
    // Why a message was refused.
    QString reason;
};

// Exactly "show" shows the window. A package is an absolute path of an
// existing regular file whose name ends in ".xpak" or ".xskn"
// (case-sensitive); anything else (a missing file, a folder, another kind of
// file, a relative path) is refused: a message must not make the program
// touch files the user did not hand it.
InstanceRequest classifyInstanceMessage(const QString& message);

// The same test for a package path from the command line or the desktop.
InstanceRequest classifyPackagePath(const QString& path);

} // namespace shell
