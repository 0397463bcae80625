/*
 * Decides what a text asks for: showing the window, an extension package, a skin package, or
 * nothing, with a reason for the refusal. A package must pass the checks on name, path and file in
 * turn.
 */
#include "shell/instance/InstanceMessage.h"

#include <QFileInfo>

namespace shell {

namespace {

// Sets no kind, so a refusal depends on EKind_Refused being the initial value of InstanceRequest.
InstanceRequest refused(const QString& path, const QString& reason)
{
    InstanceRequest request;
    request.path = path;
    request.reason = reason;
    return request;
}

} // namespace

InstanceRequest classifyPackagePath(const QString& path)
{
    InstanceRequest request;
    // The ending is compared with case, so "a.XPAK" is refused.
    if (path.endsWith(QLatin1String(".xpak")))
        request.kind = InstanceRequest::EKind_ExtensionPackage;
    else if (path.endsWith(QLatin1String(".xskn")))
        request.kind = InstanceRequest::EKind_SkinPackage;
    else
        return refused(path, QStringLiteral("not a package name"));

    const QFileInfo file(path);
    // A relative path would be looked up in this process's folder instead of the sender's;
    // forwardedMessages() makes its paths absolute for that reason.
    if (file.isRelative())
        return refused(path, QStringLiteral("not an absolute path"));
    if (!file.exists())
        return refused(path, QStringLiteral("no such file"));
    // isFile() follows links: a link to a package file is that file.
    if (!file.isFile())
        return refused(path, QStringLiteral("not a regular file"));
    request.path = file.absoluteFilePath();
    return request;
}

InstanceRequest classifyInstanceMessage(const QString& message)
{
    if (message == QLatin1String("show")) {
        InstanceRequest request;
        request.kind = InstanceRequest::EKind_Show;
        return request;
    }
    return classifyPackagePath(message);
}

} // namespace shell
