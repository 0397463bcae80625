/*
 * Checks the local socket through which a later start passes its message to the running
 * application, and the rule that only the same user is heard. Sender and server mostly share one
 * thread, so the server handles data only while waitUntil() runs the event loop. A wait whose
 * condition is always false serves as a plain pause that keeps the loop running. The last two
 * tests check the peer functions without an application.
 */
#include "ApplicationFixture.h"

#include "services/application/PeerCheck.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>

#include <cstring>

#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace System;

namespace {

// What the single-instance guard of a later start does: one connection,
// the bytes, no terminator or length, then disconnect.
bool send(const QString& path, const QByteArray& bytes)
{
    // The system completes the connection before the server accepts it, so these blocking waits
    // work even though the server shares the thread and has not run yet.
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(1000))
        return false;
    socket.write(bytes);
    if (!socket.waitForBytesWritten(1000))
        return false;
    // The disconnect is what marks the end of the message.
    socket.disconnectFromServer();
    return true;
}

class MessageServer : public ApplicationFixture { };

} // namespace

TEST_F(MessageServer, MessagesOfALaterStartArriveAsSignals)
{
    CustomApplication& app = makeApp();
    ASSERT_TRUE(app.isListening());
    // A reference to the fixture's list, which fills as signals arrive. Each call to
    // recordMessages() adds a connection, so one call per application is enough.
    QStringList& received = recordMessages(app);

    const struct {
        QByteArray bytes;
        QString message;
    } cases[] = {
        {"show", QStringLiteral("show")},
        {QStringLiteral("/home/u/Tönt.xpak").toUtf8(), QStringLiteral("/home/u/Tönt.xpak")},
        {QByteArray("skin.xskn\0trailing", 18), QStringLiteral("skin.xskn")},
    };
    for (const auto& c : cases) {
        // The third message was built with an explicit length of 18 (9 characters, the zero byte,
        // 8 more) to keep its tail; the server must cut it at the zero byte.
        ASSERT_TRUE(send(app.serverPath(), c.bytes));
        ASSERT_TRUE(waitUntil([&] { return !received.isEmpty(); })) << c.message.toStdString();
        // Taking the entry empties the list, so the next wait is for the next message.
        EXPECT_EQ(received.takeFirst(), c.message);
    }
}

TEST_F(MessageServer, AMessageWrittenInPiecesArrivesWholeOnceTheSenderDisconnects)
{
    CustomApplication& app = makeApp();
    QStringList& received = recordMessages(app);

    QLocalSocket socket;
    socket.connectToServer(app.serverPath());
    ASSERT_TRUE(socket.waitForConnected(1000));
    socket.write("/home/u/Downloads/");
    ASSERT_TRUE(socket.waitForBytesWritten(1000));
    // The receiver reads the first piece before the second is written.
    waitUntil([] { return false; }, 300);
    EXPECT_TRUE(received.isEmpty()) << "a message was taken before the sender finished";
    socket.write("Translate.xpak");
    ASSERT_TRUE(socket.waitForBytesWritten(1000));
    socket.disconnectFromServer();

    ASSERT_TRUE(waitUntil([&] { return !received.isEmpty(); }));
    EXPECT_EQ(received, QStringList{QStringLiteral("/home/u/Downloads/Translate.xpak")});
}

TEST_F(MessageServer, AConnectionThatSendsNothingDeliversNothing)
{
    CustomApplication& app = makeApp();
    QStringList& received = recordMessages(app);

    QLocalSocket silent;
    silent.connectToServer(app.serverPath());
    ASSERT_TRUE(silent.waitForConnected(1000));
    // Sent while the silent connection is still open, which must not hold up other senders.
    ASSERT_TRUE(send(app.serverPath(), "show"));
    ASSERT_TRUE(waitUntil([&] { return !received.isEmpty(); }));
    // The silent one is dropped after its wait and never becomes a message.
    EXPECT_TRUE(waitUntil([&] { return silent.state() == QLocalSocket::UnconnectedState; }, 3000));
    EXPECT_EQ(received, QStringList{QStringLiteral("show")});
}

TEST_F(MessageServer, AnOversizeMessageIsRefusedAndTheNextOneStillArrives)
{
    CustomApplication& app = makeApp();
    QStringList& received = recordMessages(app);

    // One byte over the limit is the smallest size that must be refused.
    ASSERT_TRUE(send(app.serverPath(), QByteArray(kMaxInstanceMessageBytes + 1, 'x')));
    ASSERT_TRUE(send(app.serverPath(), "show"));
    ASSERT_TRUE(waitUntil([&] { return !received.isEmpty(); }));
    // Leaves time for a wrongly accepted message to show up before the list is compared.
    waitUntil([] { return false; }, 100);
    EXPECT_EQ(received, QStringList{QStringLiteral("show")});
    EXPECT_TRUE(messages(QtWarningMsg).filter(QStringLiteral("longer than")).size() == 1) << "no clear error";
}

TEST_F(MessageServer, TheSocketLivesInTheUsersPrivateRuntimeFolder)
{
    CustomApplication& app = makeApp();
    const QFileInfo socket(app.serverPath());
    EXPECT_TRUE(socket.exists());
    // The socket must not lie directly in the shared temporary folder.
    EXPECT_NE(socket.absolutePath(), QDir::tempPath());
    const QFileInfo folder(socket.absolutePath());
    EXPECT_EQ(folder.ownerId(), getuid());
    // Masks out the owner's bits; none of the group's or others' may remain.
    EXPECT_EQ(folder.permissions()
            & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther),
        QFileDevice::Permissions());
}

TEST_F(MessageServer, AStaleSocketFileOfACrashedRunDoesNotPreventListening)
{
    // The path is worked out before the application exists, because the leftover has to be in
    // place when the server starts to listen. An ordinary empty file plays its part.
    const QString path = localServerPath(key());
    QFile stale(path);
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();

    CustomApplication& app = makeApp();
    EXPECT_TRUE(app.isListening());
    QStringList& received = recordMessages(app);
    ASSERT_TRUE(send(app.serverPath(), "show"));
    EXPECT_TRUE(waitUntil([&] { return !received.isEmpty(); }));
}

TEST_F(MessageServer, AProcessOfAnotherUserCannotDeliverAMessage)
{
    // Only root may switch to another user id.
    if (getuid() != 0)
        GTEST_SKIP() << "needs to run as root to start a process of another user";
    CustomApplication& app = makeApp();
    QStringList& received = recordMessages(app);

    // What a later start of another user would do, from a process of "nobody".
    const QByteArray path = QFile::encodeName(app.serverPath());
    // The child makes plain system calls and leaves through _exit(), so it runs neither the
    // parent's exit handlers nor the rest of the test. Its code tells the outcome: 0 refused on
    // connecting, 1 connected and tried to write, 2 could not change user.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group goes first: once the user id is given up, the process may no longer change its
        // group.
        if (setgid(65534) != 0 || setuid(65534) != 0)
            _exit(2);
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // The structure is zeroed and one byte is held back, so the path stays terminated.
        std::strncpy(address.sun_path, path.constData(), sizeof(address.sun_path) - 1);
        if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0)
            _exit(0); // refused at the door
        (void)!write(fd, "show", 4);
        close(fd);
        _exit(1);
    }
    int status = 0;
    // Polled instead of blocking, because the server in this process needs the event loop to deal
    // with the child's connection.
    while (waitpid(child, &status, WNOHANG) == 0)
        waitUntil([] { return false; }, 20);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_NE(WEXITSTATUS(status), 2) << "could not become another user";
    // Whether the system refused the connection or the server the peer, nothing arrives.
    waitUntil([] { return false; }, 300);
    EXPECT_TRUE(received.isEmpty()) << received.join(QLatin1Char(';')).toStdString();
    // Only a connection that got through reaches the server's own check, which must then warn
    // exactly once.
    if (WEXITSTATUS(status) == 1) {
        EXPECT_EQ(messages(QtWarningMsg).filter(QStringLiteral("another user")).size(), 1);
    }
}

TEST(PeerCheck, OnlyTheSameUserIsHeard)
{
    const struct {
        std::optional<uid_t> peer;
        uid_t self;
        bool allowed;
    } cases[] = {
        {1000u, 1000u, true}, {1001u, 1000u, false},
        {0u, 1000u, false}, // not even the administrator's processes
        {std::nullopt, 1000u, false}, // a peer the system cannot name
    };
    for (const auto& c : cases)
        EXPECT_EQ(isPeerAllowed(c.peer, c.self), c.allowed) << (c.peer ? int(*c.peer) : -1);
}

TEST(PeerCheck, TheKernelNamesThePeerOfALocalSocket)
{
    int pair[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    // Both ends were made by this process, so the peer is the current user.
    EXPECT_EQ(peerUid(pair[0]), std::optional<uid_t>(getuid()));
    close(pair[0]);
    close(pair[1]);
    EXPECT_EQ(peerUid(-1), std::nullopt);
    // Relies on no new descriptor having received the same number since the close.
    EXPECT_EQ(peerUid(pair[0]), std::nullopt); // closed
}
