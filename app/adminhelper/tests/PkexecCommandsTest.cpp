// PkexecCommands with a stand-in for pkexec: a script that records how it
// was called and answers as pkexec would.

#include "AllUsersRootFixture.h"

#include "elevation/PkexecCommands.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <thread>
#include <vector>

namespace {

using elevationtest::AllUsersRootFixture;
using platform::elevation::PkexecCommands;
using Outcome = platform::elevation::ElevatedResult::Outcome;

// Each test builds a PkexecCommands around a shell script standing where pkexec would be, calls a
// command on it, and checks the returned result and often the record the script wrote. Script and
// record have fixed names under user(), so all calls in one test share them: a later fakePkexec()
// replaces the script, while the record keeps growing.
class PkexecCommandsTest : public AllUsersRootFixture {
protected:
    // A pkexec that appends its arguments (one a line, then "--") to the
    // record and runs `body`.
    QString fakePkexec(const QString& body)
    {
        const QString script = user() + QStringLiteral("/pkexec");
        // The two-argument arg() fills %1 and %2 in a single pass, so a "%1" inside body would
        // stay as it is; a body that needs a path must have it filled in beforehand. The body
        // comes last, so its exit status becomes that of the script, and mode 0755 lets it be
        // started as a program.
        writeFile(script,
            QStringLiteral(
                "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '%1'; done\necho -- >> '%1'\n%2\n")
                .arg(record(), body)
                .toUtf8(),
            0755);
        return script;
    }
    QString record() const { return user() + QStringLiteral("/record"); }
    QStringList recorded() const
    {
        // A record that was never written gives an empty list, the same as an empty one.
        // SkipEmptyParts drops the piece after the last newline, but it would also drop an empty
        // argument, so this record cannot show that one was passed.
        QFile file(record());
        return file.open(QIODevice::ReadOnly)
            ? QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)
            : QStringList();
    }
};

// pkexec ends with 126 when the dialog is dismissed and with 127 when authorisation is not
// obtained. Both must read as NotAuthorised, apart from a failure of the helper itself. The
// message is the script's error output without the newline that echo adds.
TEST_F(PkexecCommandsTest, ADismissedDialogIsNotAuthorisedAndTheHelperIsNamedByItsPath)
{
    PkexecCommands commands(
        fakePkexec(QStringLiteral("echo 'Error executing command as another user' >&2; exit 126")),
        QStringLiteral("/opt/helper"));
    const auto result = commands.setSetting(QStringLiteral("Ui.skinName"), QStringLiteral("blue sky"));
    EXPECT_EQ(result.outcome, Outcome::NotAuthorised);
    EXPECT_EQ(result.exitCode, 126);
    EXPECT_EQ(result.message, QStringLiteral("Error executing command as another user"));
    // One argument takes one line, so "blue sky" on a single line shows that no shell split the
    // value at its space.
    EXPECT_EQ(recorded(),
        QStringList({QStringLiteral("/opt/helper"), QStringLiteral("set-setting"),
            QStringLiteral("Ui.skinName"), QStringLiteral("blue sky"), QStringLiteral("--")}));

    // This overwrites the first script at the same path, and the next call appends to the same
    // record, so the record had to be checked before this point.
    PkexecCommands refused(fakePkexec(QStringLiteral("exit 127")), QStringLiteral("/opt/helper"));
    EXPECT_EQ(refused.linkActiveSkin(skins() + QStringLiteral("/x")).outcome, Outcome::NotAuthorised);
}

TEST_F(PkexecCommandsTest, ExitCodesAndAMissingPkexecReadAsTheyShould)
{
    // In the last case the shell kills itself and leaves no exit code of its own. That must read
    // as Failed, and must not pass for Done.
    const struct {
        const char* body;
        Outcome outcome;
    } cases[] = {
        {"exit 0", Outcome::Done},
        {"exit 2", Outcome::Failed},
        {"kill -9 $$", Outcome::Failed},
    };
    for (const auto& c : cases) {
        PkexecCommands commands(fakePkexec(QLatin1String(c.body)), QStringLiteral("/opt/helper"));
        EXPECT_EQ(commands.place(user() + QStringLiteral("/a"), extensions() + QStringLiteral("/a")).outcome,
            c.outcome)
            << c.body;
    }
    // Nothing exists at this path, so no process starts and there is no error output to pass on.
    // The message must still name the program that could not be started.
    PkexecCommands missing(user() + QStringLiteral("/no-pkexec"), QStringLiteral("/opt/helper"));
    const auto result = missing.setSetting(QStringLiteral("Ui.skinName"), QStringLiteral("blue"));
    EXPECT_EQ(result.outcome, Outcome::Failed);
    EXPECT_TRUE(result.message.contains(QStringLiteral("no-pkexec"))) << result.message.toStdString();
}

TEST_F(PkexecCommandsTest, ThroughAPkexecThatRunsTheHelperCommandsTakeEffectInTheCallersOrder)
{
    // With exec the helper takes the place of the script, so the helper's own exit code and error
    // output are what PkexecCommands receives.
    PkexecCommands commands(fakePkexec(QStringLiteral("exec \"$@\"")), QStringLiteral(QP_ADMIN_HELPER));
    const QString source = user() + QStringLiteral("/skin");
    writeFile(source + QStringLiteral("/skin.xml"), "<skin/>");
    const QString destination = skins() + QStringLiteral("/blue");
    ASSERT_TRUE(commands.place(source, destination).done());
    // The order matters: the helper refuses to link a skin that is not installed, so this succeeds
    // only if the place before it has already taken effect.
    ASSERT_TRUE(commands.linkActiveSkin(destination).done());
    // The path runs through the link, so it exists only if the link leads to the folder just
    // placed.
    EXPECT_TRUE(QFileInfo::exists(activeSkinLink() + QStringLiteral("/skin.xml")));

    // The script writes one "--" for each start, so two commands must mean exactly two calls of
    // pkexec.
    EXPECT_EQ(recorded().count(QStringLiteral("--")), 2);
}

TEST_F(PkexecCommandsTest, AModuleIsRemovedThroughPkexecByItsIdAlone)
{
    PkexecCommands commands(fakePkexec(QStringLiteral("exec \"$@\"")), QStringLiteral(QP_ADMIN_HELPER));
    writeFile(extensions() + QStringLiteral("/com.example.notes/description.xml"), "<extension/>");
    ASSERT_TRUE(commands.removeModule(QStringLiteral("com.example.notes")).done());
    EXPECT_FALSE(QFileInfo::exists(extensions() + QStringLiteral("/com.example.notes")));
    // The caller hands over the id and no path; the helper itself works out which folder it stands
    // for.
    EXPECT_EQ(recorded(),
        QStringList({QStringLiteral(QP_ADMIN_HELPER), QStringLiteral("remove-module"),
            QStringLiteral("com.example.notes"), QStringLiteral("--")}));
}

TEST_F(PkexecCommandsTest, CommandsOfSeveralThreadsRunOneAtATime)
{
    // Each call marks its start and end; overlapping calls would interleave.
    const QString marks = user() + QStringLiteral("/marks");
    // The pause between the two marks gives overlapping calls time to show: two at once would
    // write "begin, begin, end, end". Here arg() fills in the marks path before fakePkexec() adds
    // its own.
    PkexecCommands commands(
        fakePkexec(QStringLiteral("echo begin >> '%1'; sleep 0.05; echo end >> '%1'").arg(marks)),
        QStringLiteral("/opt/helper"));
    // All four threads share one PkexecCommands, so it is this object that has to queue them. The
    // threads capture it by reference, which holds because they are joined before it goes out of
    // scope.
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([&commands, i] {
            EXPECT_TRUE(
                commands.setSetting(QStringLiteral("Ui.activeOcr"), QStringLiteral("ocr%1").arg(i)).done());
        });
    for (std::thread& thread : threads)
        thread.join();
    // Read only after all the threads are joined, when the four pairs are complete. Which thread
    // came first does not matter, since the marks carry no number.
    QFile file(marks);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromLatin1(file.readAll()), QStringLiteral("begin\nend\n").repeated(4));
}

TEST(PkexecCommandsDefaults, TheHelperIsLookedForBesideTheRunningProgram)
{
    // /proc/self/exe is a link to the running program; the canonical path gives the real file,
    // whatever name or folder it was started from.
    const QString program = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    // section(0, -2) drops the last folder of the path. A program in /usr/bin gives "/usr", and so
    // /usr/libexec/quillpad/quillpad-admin-helper.
    EXPECT_EQ(PkexecCommands::installedHelperPath(),
        QFileInfo(program).dir().absolutePath().section(QLatin1Char('/'), 0, -2)
            + QStringLiteral("/libexec/quillpad/quillpad-admin-helper"));
}

} // namespace
