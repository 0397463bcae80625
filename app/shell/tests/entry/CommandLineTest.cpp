/*
 * Checks two readings of a command line: parseStartupArguments() for the instance that starts up,
 * forwardedMessages() for a later start that hands its request to the running one. They differ in
 * how they recognise a package: the first accepts .xpak or .xskn anywhere in an argument, the
 * second just at its end. Both respect case and make relative paths absolute against the given
 * folder.
 */
#include "shell/entry/CommandLine.h"

#include <gtest/gtest.h>

using shell::forwardedMessages;
using shell::parseStartupArguments;

// /tray keeps the main window hidden, also as the last argument, while /TRAY does not count. Of
// two .xpak arguments the later wins, here /p/b.xpak. The path ../s/night.xskn seen from /home/u
// becomes /home/s/night.xskn.
TEST(CommandLine, TheRunningInstanceTakesTrayAndThePackagesItsArgumentsContain)
{
    const QString cwd = QStringLiteral("/home/u");
    const struct {
        QStringList arguments;
        bool show;
        QString xpak;
        QString xskn;
    } cases[] = {
        {{QStringLiteral("quillpad")}, true, QString(), QString()},
        {{QStringLiteral("quillpad"), QStringLiteral("/tray")}, false, QString(), QString()},
        {{QStringLiteral("quillpad"), QStringLiteral("/TRAY")}, true, QString(), QString()},
        {{QStringLiteral("quillpad"), QStringLiteral("a.xpak"), QStringLiteral("/p/b.xpak")}, true,
            QStringLiteral("/p/b.xpak"), QString()},
        {{QStringLiteral("quillpad"), QStringLiteral("x.xpak.zip")}, true,
            QStringLiteral("/home/u/x.xpak.zip"), QString()},
        {{QStringLiteral("quillpad"), QStringLiteral("../s/night.xskn"), QStringLiteral("/tray")}, false,
            QString(), QStringLiteral("/home/s/night.xskn")},
        {{QStringLiteral("quillpad"), QStringLiteral("A.XPAK")}, true, QString(), QString()},
    };
    for (const auto& c : cases) {
        const shell::StartupRequest request = parseStartupArguments(c.arguments, cwd);
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        EXPECT_EQ(request.showMainWindow, c.show);
        EXPECT_EQ(request.xpakPath, c.xpak);
        EXPECT_EQ(request.xsknPath, c.xskn);
    }
}

// The show message leads the list even with /tray, and packages follow in argument order:
// Share.xpak gives /home/u/Downloads/Share.xpak, while x.xpak.zip and X.XSKN add nothing.
TEST(CommandLine, ALaterStartForwardsShowThenThePackagesItsArgumentsEndWithAsAbsolutePaths)
{
    const QString cwd = QStringLiteral("/home/u/Downloads");
    const struct {
        QStringList arguments;
        QStringList messages;
    } cases[] = {
        {{QStringLiteral("quillpad")}, {QStringLiteral("show")}},
        {{QStringLiteral("quillpad"), QStringLiteral("/tray")}, {QStringLiteral("show")}},
        {{QStringLiteral("quillpad"), QStringLiteral("Share.xpak"), QStringLiteral("/tray"),
             QStringLiteral("/s/Night.xskn")},
            {QStringLiteral("show"), QStringLiteral("/home/u/Downloads/Share.xpak"),
                QStringLiteral("/s/Night.xskn")}},
        {{QStringLiteral("quillpad"), QStringLiteral("x.xpak.zip"), QStringLiteral("X.XSKN")},
            {QStringLiteral("show")}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(forwardedMessages(c.arguments, cwd), c.messages)
            << c.arguments.join(QLatin1Char(' ')).toStdString();
}
