#pragma once

#include <QString>
#include <QStringList>

namespace shell {

// What the command line of the instance that runs asks for.
struct StartupRequest {
    // False when started with "/tray": hidden, no splash, no window shown.
    bool showMainWindow = true;
    QString xpakPath;
    QString xsknPath;
};

// "/tray" (exactly) starts hidden; an argument containing ".xpak" becomes the
// extension package, otherwise one containing ".xskn" the skin package (a
// later one replaces an earlier one); anything else (the program path) is
// ignored. Case-sensitive. Package paths are made absolute against
// `workingFolder`, the folder the program was started in (the program moves
// to its own folder while it starts).
StartupRequest parseStartupArguments(const QStringList& arguments, const QString& workingFolder);

// The messages a later start sends to the running instance: "show", then
// every argument that ends with ".xpak" or ".xskn" (case-sensitive), in
// order, as an absolute path against `workingFolder`: the running instance
// has a working folder of its own.
QStringList forwardedMessages(const QStringList& arguments, const QString& workingFolder);

} // namespace shell
