/*
 * Turns command line arguments either into a StartupRequest for this process or into text messages
 * for an instance that already runs. Both ways resolve package paths against the folder the caller
 * passes in.
 */
#include "shell/entry/CommandLine.h"

#include <QDir>

namespace shell {

namespace {

QString absolute(const QString& path, const QString& workingFolder)
{
    // An absolute path is only cleaned. With the folder /home/u, "../a.xpak" becomes
    // "/home/a.xpak".
    return QDir::cleanPath(QDir(workingFolder).absoluteFilePath(path));
}

} // namespace

StartupRequest parseStartupArguments(const QStringList& arguments, const QString& workingFolder)
{
    StartupRequest request;
    // The first argument is the program itself.
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (argument == QLatin1String("/tray"))
            request.showMainWindow = false;
        else if (argument.contains(QLatin1String(".xpak")))
            request.xpakPath = absolute(argument, workingFolder);
        else if (argument.contains(QLatin1String(".xskn")))
            request.xsknPath = absolute(argument, workingFolder);
    }
    return request;
}

QStringList forwardedMessages(const QStringList& arguments, const QString& workingFolder)
{
    // "show" leads the list even without arguments; SingleApplicationMonkey::handleArguments()
    // relies on that when it skips the first element.
    QStringList messages{QStringLiteral("show")};
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (argument.endsWith(QLatin1String(".xpak")) || argument.endsWith(QLatin1String(".xskn")))
            messages << absolute(argument, workingFolder);
    }
    return messages;
}

} // namespace shell
