/*
 * Lets one process per key run at a time by holding a lock on a file for the life of the object. A
 * later start finds the lock taken and sends "show" from the constructor, then its package paths
 * from handleArguments(), to the running instance's local socket. The first start must call
 * releaseApplication() before it builds its real application object, since Qt allows one at a
 * time.
 */
#include "shell/instance/SingleApplicationMonkey.h"

#include "shell/entry/CommandLine.h"

#include "services/application/PeerCheck.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QLocalSocket>
#include <QThread>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

const int kConnectWaitMs = 1000;
const int kWriteWaitMs = 1000;
const int kDisconnectWaitMs = 30000;
// The running instance creates its server a moment after it took the lock;
// a start in between retries for this long.
const int kServerAppearWaitMs = 5000;

} // namespace

QString SingleApplicationMonkey::lockFilePath(const QString& key)
{
    return System::localServerPath(key) + QStringLiteral(".lock");
}

SingleApplicationMonkey::SingleApplicationMonkey(const QString& key, int argc, char** argv)
    : m_key(key)
    , m_argc(argc)
{
    // Local sockets need an application object; none exists yet in the program.
    if (!QCoreApplication::instance())
        m_application = std::make_unique<QCoreApplication>(m_argc, argv);

    const QByteArray path = QFile::encodeName(lockFilePath(key));
    // O_CLOEXEC keeps programs started from here from inheriting the descriptor and, with it, the
    // lock.
    m_lockFd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    // Without a lock file the start goes on as if it were the only one.
    if (m_lockFd < 0) {
        qDebug() << "Unable to create single instance." << std::strerror(errno);
        return;
    }
    // The system drops the lock when the process ends, even by a crash, so a file left behind does
    // not block the next start. LOCK_NB makes a taken lock fail at once instead of waiting.
    if (::flock(m_lockFd, LOCK_EX | LOCK_NB) == 0)
        return;
    // close() may overwrite errno, which is still needed to tell a taken lock from a real error.
    const int error = errno;
    ::close(m_lockFd);
    m_lockFd = -1;
    if (error != EWOULDBLOCK) {
        qDebug() << "Unable to create single instance." << std::strerror(error);
        return;
    }
    m_isRunning = true;
    qDebug() << "Another instance of the application is running.";
    sendMessage(QStringLiteral("show"));
}

SingleApplicationMonkey::~SingleApplicationMonkey()
{
    releaseApplication();
    if (m_lockFd >= 0)
        ::close(m_lockFd); // releases the lock; the file stays for the next start
}

void SingleApplicationMonkey::handleArguments()
{
    // arguments() needs the application object, so this must run before releaseApplication().
    const QStringList arguments = QCoreApplication::arguments();
    for (const QString& argument : arguments)
        qDebug() << "Startup arg: " << argument;
    // "show" went first, from the constructor.
    const QStringList messages = shell::forwardedMessages(arguments, QDir::currentPath()).mid(1);
    for (const QString& message : messages)
        sendMessage(message);
}

bool SingleApplicationMonkey::sendMessage(const QString& message)
{
    // The first instance has nobody to write to, so handleArguments() only logs there.
    if (!m_isRunning)
        return false;
    QLocalSocket socket;
    const QString server = System::localServerPath(m_key);
    qDebug() << "connecting to server " << m_key;
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        socket.abort();
        socket.connectToServer(server, QIODevice::ReadWrite);
        if (socket.waitForConnected(kConnectWaitMs))
            break;
        const bool notYetThere = socket.error() == QLocalSocket::ServerNotFoundError
            || socket.error() == QLocalSocket::ConnectionRefusedError;
        // Only a missing or refusing server is worth another try. The time is checked after each
        // failed attempt, so the attempts go on until 5000 ms have passed since the first.
        if (!notYetThere || waited.elapsed() >= kServerAppearWaitMs) {
            qWarning() << "cannot connect to server: " << socket.errorString();
            return false;
        }
        QThread::msleep(100);
    }
    socket.write(message.toUtf8());
    if (!socket.waitForBytesWritten(kWriteWaitMs)) {
        qWarning() << "cannot send data to server: " << socket.errorString();
        return false;
    }
    socket.disconnectFromServer();
    // A socket that has already closed needs no waiting. The outcome of the wait is not reported:
    // true means the bytes were written, not that the other side accepted the message.
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(kDisconnectWaitMs);
    return true;
}

void SingleApplicationMonkey::releaseApplication()
{
    m_application.reset();
}
