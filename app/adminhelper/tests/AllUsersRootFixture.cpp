/*
 * Gives each test a private all-users root and settings folder, runs the helper against them as a
 * child process, and compares the tree before and after. Two environment variables carry the
 * folders to both the path registry and the helper, which inherits the environment of the test.
 * They therefore have to be set before a registry is built or a helper started.
 */
#include "AllUsersRootFixture.h"

#include "elevation/HelperProtocol.h"
#include "logbook/PathsPool.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <cstdlib>
#include <sys/stat.h>

namespace elevationtest {

void AllUsersRootFixture::SetUp()
{
    const QString work = workFolder();
    m_root = work + QStringLiteral("/all-users");
    m_user = work + QStringLiteral("/user");
    ASSERT_TRUE(
        QDir().mkpath(m_root) && QDir().mkpath(m_user) && QDir().mkpath(work + QStringLiteral("/xdg")));
    setenv("QP_ALL_USERS_ROOT", QFile::encodeName(m_root).constData(), 1);
    setenv("QP_SYSTEM_SETTINGS_DIR", QFile::encodeName(work + QStringLiteral("/xdg")).constData(), 1);
    // Built only after the variables are set, so that its folders lie below the temporary root.
    const pb_utilities::PathsPool registry;
    m_extensions = registry.extensionsDir(pb_utilities::Paths::EScope_Global);
    m_skins = registry.skinsPath();
}

void AllUsersRootFixture::TearDown()
{
    // The folders vanish with the fixture object, so the variables must not outlive it.
    unsetenv("QP_ALL_USERS_ROOT");
    unsetenv("QP_SYSTEM_SETTINGS_DIR");
}

HelperRun AllUsersRootFixture::runHelper(const QStringList& arguments) const
{
    QProcess helper;
    helper.start(QStringLiteral(QP_ADMIN_HELPER), arguments);
    HelperRun run;
    // A helper that does not start, crashes or takes over 60 seconds leaves exitCode at -1 and
    // both texts empty.
    if (!helper.waitForFinished(60000) || helper.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = helper.exitCode();
    run.output = QString::fromLocal8Bit(helper.readAllStandardOutput());
    run.error = QString::fromLocal8Bit(helper.readAllStandardError());
    return run;
}

void AllUsersRootFixture::expectEachRefused(const std::vector<RefusedRequest>& requests) const
{
    // Taken once for the whole series: a change made by one request also fails the comparison for
    // those after it.
    const QStringList before = listing(workFolder());
    for (const RefusedRequest& request : requests) {
        const HelperRun run = runHelper(request.arguments);
        EXPECT_EQ(run.exitCode, platform::elevation::protocol::kExitRefused)
            << request.what << ": " << run.error.toStdString();
        EXPECT_TRUE(run.error.contains(QStringLiteral("refused:")))
            << request.what << ": " << run.error.toStdString();
        EXPECT_EQ(listing(workFolder()), before) << request.what;
    }
}

QStringList AllUsersRootFixture::listing(const QString& folder)
{
    QStringList entries;
    // System includes links whose target is missing, and without the flag for following links the
    // walk does not enter linked folders.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
        QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        QString entry = QDir(folder).relativeFilePath(path) + QStringLiteral(" %1").arg(modeOf(path), 0, 8);
        // Asked first, because isDir() follows links and would call a link to a folder a folder.
        if (info.isSymLink())
            entry += QStringLiteral(" link ") + info.symLinkTarget();
        else if (info.isDir())
            entry += QStringLiteral(" folder");
        else {
            // Hex keeps binary content on one line: a file holding "x" ends in 78. An unreadable
            // file shows "?".
            QFile file(path);
            entry += QStringLiteral(" file ")
                + (file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll().toHex())
                                                  : QStringLiteral("?"));
        }
        entries << entry;
    }
    // The iterator promises no order.
    entries.sort();
    return entries;
}

// Makes missing parent folders. The mode is set by chmod after writing, since the umask would cut
// down a mode given at creation.
void AllUsersRootFixture::writeFile(const QString& path, const QByteArray& content, int mode)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(content);
    file.close();
    ::chmod(QFile::encodeName(path).constData(), static_cast<mode_t>(mode));
}

// Gives the permission, set-id and sticky bits of the entry itself, not of a link's target, or -1
// when it cannot be read.
int AllUsersRootFixture::modeOf(const QString& path)
{
    struct stat status { };
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0
        ? static_cast<int>(status.st_mode & 07777)
        : -1;
}

} // namespace elevationtest
