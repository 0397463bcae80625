#include "shell/instance/SingleApplicationMonkey.h"

#include "testsupport/TestMain.h"

#include "services/application/PeerCheck.h"
#include "testsupport/Eventually.h"
#include "testsupport/TempDir.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const QString kKey = QStringLiteral("SingleInstanceTestKey");

bool waitUntil(const std::function<bool()>& done, int limitMs = 3000)
{
    return testsupport::eventually(done, std::chrono::milliseconds(limitMs));
}

// The receiving end as the running instance has it: one message per
// connection, read until the sender disconnects.
class Receiver {
public:
    Receiver()
    {
        QLocalServer::removeServer(System::localServerPath(kKey));
        EXPECT_TRUE(m_server.listen(System::localServerPath(kKey)));
        QObject::connect(&m_server, &QLocalServer::newConnection, [this] {
            while (QLocalSocket* socket = m_server.nextPendingConnection()) {
                auto* bytes = new QByteArray;
                QObject::connect(
                    socket, &QLocalSocket::readyRead, [socket, bytes] { *bytes += socket->readAll(); });
                QObject::connect(socket, &QLocalSocket::disconnected, [this, socket, bytes] {
                    *bytes += socket->readAll();
                    messages << QString::fromUtf8(*bytes);
                    delete bytes;
                    socket->deleteLater();
                });
            }
        });
    }
    QStringList messages;

private:
    QLocalServer m_server;
};

// Holds the lock of `key` as a running instance does.
int holdLock()
{
    const int fd = ::open(QFile::encodeName(SingleApplicationMonkey::lockFilePath(kKey)).constData(),
        O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    EXPECT_GE(fd, 0);
    EXPECT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    return fd;
}

class SingleInstance : public ::testing::Test {
protected:
    // An application object whose command line is `arguments`.
    void makeApp(const std::vector<std::string>& arguments)
    {
        m_app = std::make_unique<testsupport::ApplicationWithArguments<QCoreApplication>>(arguments);
    }

    testsupport::OwnApplication m_own;
    testsupport::TempHome m_home;
    std::unique_ptr<testsupport::ApplicationWithArguments<QCoreApplication>> m_app;
};

} // namespace

TEST_F(SingleInstance, ALaterStartForwardsShowAndBothPackagePathsInOrder)
{
    testsupport::TempDir cwd;
    const std::string folder = cwd.path().string();
    makeApp({"quillpad", "First.xpak", "/tray", folder + "/Second.xskn"});
    // The tests after this one run in the folder they started in, not in
    // this one, which is gone then.
    struct BackToStart {
        std::filesystem::path start = std::filesystem::current_path();
        ~BackToStart() { std::filesystem::current_path(start); }
    } backToStart;
    ASSERT_EQ(::chdir(folder.c_str()), 0);
    Receiver receiver;
    const int running = holdLock();

    SingleApplicationMonkey guard(kKey, m_app->argc(), m_app->argv());
    ASSERT_TRUE(guard.isRunning());
    guard.handleArguments();

    ASSERT_TRUE(waitUntil([&] { return receiver.messages.size() == 3; }))
        << receiver.messages.join(';').toStdString();
    EXPECT_EQ(receiver.messages,
        (QStringList{QStringLiteral("show"), QString::fromStdString(folder + "/First.xpak"),
            QString::fromStdString(folder + "/Second.xskn")}));
    ::close(running);
}

TEST_F(SingleInstance, TheFirstStartTakesTheLockAndALaterGuardSeesIt)
{
    makeApp({"quillpad"});
    SingleApplicationMonkey first(kKey, m_app->argc(), m_app->argv());
    EXPECT_FALSE(first.isRunning());
    EXPECT_FALSE(first.sendMessage(QStringLiteral("show"))) << "the instance that runs has nobody to tell";

    const int fd = ::open(QFile::encodeName(SingleApplicationMonkey::lockFilePath(kKey)).constData(), O_RDWR);
    ASSERT_GE(fd, 0);
    EXPECT_NE(::flock(fd, LOCK_EX | LOCK_NB), 0) << "the lock is not held";
    ::close(fd);
    const QFileInfo lock(SingleApplicationMonkey::lockFilePath(kKey));
    EXPECT_EQ(lock.permissions()
            & (QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ReadGroup
                | QFileDevice::WriteGroup),
        QFileDevice::Permissions());
}

TEST_F(SingleInstance, TheLockOfAnInstanceThatDiedIsTakenOver)
{
    makeApp({"quillpad"});
    // A run that crashed holding the lock: the file stays behind.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const int fd = ::open(QFile::encodeName(SingleApplicationMonkey::lockFilePath(kKey)).constData(),
            O_RDWR | O_CREAT, 0600);
        ::flock(fd, LOCK_EX);
        ::_exit(::raise(SIGKILL));
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(QFile::exists(SingleApplicationMonkey::lockFilePath(kKey)));

    SingleApplicationMonkey guard(kKey, m_app->argc(), m_app->argv());
    EXPECT_FALSE(guard.isRunning());
}
