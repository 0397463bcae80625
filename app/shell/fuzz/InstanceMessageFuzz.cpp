/*
 * Treats arbitrary bytes both as a command line and as messages sent to a running program, and
 * checks what the parsing and classifying functions make of them. The bytes are cut at zeros into
 * arguments, which first go through start-up parsing and forwarding; the forwarded messages and
 * then the raw arguments are classified, and sound() judges each result.
 */
#include "ShellFuzzEntries.h"

#include "shell/entry/CommandLine.h"
#include "shell/instance/InstanceMessage.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QList>
#include <QStringList>

namespace qpfuzz {

namespace {

// A request the check accepted names an existing plain package file by its
// absolute path; a refusal says why.
bool sound(const shell::InstanceRequest& request)
{
    switch (request.kind) {
    case shell::InstanceRequest::EKind_Show:
        return true;
    case shell::InstanceRequest::EKind_ExtensionPackage:
    case shell::InstanceRequest::EKind_SkinPackage: {
        // This looks at the real file system, so an accepted path must exist while the check runs.
        const QFileInfo file(request.path);
        return file.isAbsolute() && file.isFile()
            && (request.path.endsWith(QLatin1String(".xpak"))
                || request.path.endsWith(QLatin1String(".xskn")));
    }
    case shell::InstanceRequest::EKind_Refused:
        return !request.reason.isEmpty();
    }
    // Reached only if kind holds a value outside the cases above, which counts as a broken result.
    return false;
}

} // namespace

bool instanceMessage(const std::uint8_t* data, std::size_t size)
{
    // No copy is made, so data must stay valid while bytes is in use.
    const QByteArray bytes
        = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<int>(size));
    QStringList arguments;
    // Even empty input yields one empty piece, so there is at least one argument; "a", a zero byte
    // and "b" give two.
    for (const QByteArray& piece : bytes.split('\0'))
        arguments << QString::fromUtf8(piece);

    const QString folder = QDir::tempPath();
    const shell::StartupRequest request = shell::parseStartupArguments(arguments, folder);
    // Relative paths must have been resolved against folder; an empty path means that none was
    // given.
    for (const QString& path : {request.xpakPath, request.xsknPath})
        if (!path.isEmpty() && !QDir::isAbsolutePath(path))
            return false;
    const QStringList messages = shell::forwardedMessages(arguments, folder);
    if (messages.isEmpty() || messages.front() != QLatin1String("show"))
        return false;
    for (const QString& message : messages)
        if (!sound(shell::classifyInstanceMessage(message)))
            return false;
    // Unlike the forwarded messages, these pieces haven't been through the program's own parsing,
    // so the classifiers must give a sound answer for arbitrary text.
    for (const QString& argument : arguments)
        if (!sound(shell::classifyInstanceMessage(argument)) || !sound(shell::classifyPackagePath(argument)))
            return false;
    return true;
}

} // namespace qpfuzz
