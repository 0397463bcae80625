// The desktop runner against real programs of the system.

#include "handoff/CommandRunner.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileInfo>

using handoff::CommandRunner;

TEST(DesktopCommandRunnerTest, ArgumentsReachTheProgramUnchangedAndNoShellReadsThem)
{
    // Spaces, quotes, shell syntax, a leading dash and an empty argument are values that a shell
    // or a joined command line could alter or lose.
    const QStringList arguments = {QStringLiteral("two words"), QStringLiteral("it's \"quoted\""),
        QStringLiteral("$(touch /tmp/x); `id`"), QStringLiteral("-compose"), QString()};
    // printf repeats its format until the arguments are used up, so five arguments give five
    // lines, the last one "[]" for the empty string. The backslash and n arrive as two characters,
    // and printf makes the line break of them.
    const auto result = CommandRunner::instance().run(
        QStringLiteral("printf"), QStringList{QStringLiteral("[%s]\\n")} + arguments, QByteArray(), 10000);
    ASSERT_TRUE(result.succeeded());
    QString expected;
    for (const QString& argument : arguments)
        expected += QLatin1Char('[') + argument + QStringLiteral("]\n");
    EXPECT_EQ(QString::fromUtf8(result.output), expected);
}

TEST(DesktopCommandRunnerTest, InputReachesTheProgramAndExitCodesAndMissingProgramsAreTold)
{
    auto& runner = CommandRunner::instance();
    // cat ends only when its input is closed, so this also covers closing the write channel.
    const auto echoed = runner.run(QStringLiteral("cat"), {}, QByteArrayLiteral("note text\n"), 10000);
    EXPECT_TRUE(echoed.succeeded());
    EXPECT_EQ(echoed.output, QByteArrayLiteral("note text\n"));

    const auto failing = runner.run(QStringLiteral("false"), {}, QByteArray(), 10000);
    // Starting and finishing are told apart from success: this program ends normally, only with a
    // nonzero code.
    EXPECT_TRUE(failing.started);
    EXPECT_TRUE(failing.finished);
    EXPECT_NE(failing.exitCode, 0);
    EXPECT_FALSE(failing.succeeded());

    const auto missing = runner.run(QStringLiteral("/nonexistent/program"), {}, QByteArray(), 10000);
    EXPECT_FALSE(missing.started);
    EXPECT_FALSE(missing.succeeded());
}

TEST(DesktopCommandRunnerTest, ProgramsAndProcessesAreFound)
{
    auto& runner = CommandRunner::instance();
    const QString cat = runner.findProgram(QStringLiteral("cat"));
    EXPECT_TRUE(QFileInfo(cat).isAbsolute()) << cat.toStdString();
    EXPECT_EQ(runner.findProgram(cat), cat);
    EXPECT_TRUE(runner.findProgram(QStringLiteral("no-such-program-here")).isEmpty());
    // Refused for its slash, whether or not such a file exists.
    EXPECT_TRUE(runner.findProgram(QStringLiteral("../bin/cat")).isEmpty());
    EXPECT_TRUE(runner.findProgram(QStringLiteral("/etc/passwd")).isEmpty()); // not executable

    // The kernel keeps at most 15 characters of a command name.
    const QString self = QFileInfo(QCoreApplication::applicationFilePath()).fileName().left(15);
    // The test's own process is one that surely runs under this user.
    EXPECT_TRUE(runner.isProcessRunning(self));
    EXPECT_FALSE(runner.isProcessRunning(QStringLiteral("no-such-process")));
}
