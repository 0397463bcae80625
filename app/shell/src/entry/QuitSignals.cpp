/*
 * Turns SIGTERM, SIGINT and SIGHUP into an orderly quit of the Qt event loop. The handler writes
 * the signal number into one end of a socket pair, and a notifier on the other end runs onSignal()
 * from the event loop, where Qt calls are allowed. The pair and the saved handlers are shared by
 * the whole process, so one object at a time can hold them.
 */
#include "shell/entry/QuitSignals.h"

#include <QCoreApplication>
#include <QDebug>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace shell {

namespace {

const int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

// Written by the signal handler, which can reach nothing else.
int g_pipe[2] = {-1, -1};
struct sigaction g_previous[3];

extern "C" void onQuitSignal(int number)
{
    const unsigned char byte = static_cast<unsigned char>(number);
    // write() may change errno under the code that was interrupted.
    const int saved = errno;
    (void)!::write(g_pipe[0], &byte, 1);
    errno = saved;
}

} // namespace

QuitSignals::QuitSignals(QObject* parent)
    : QObject(parent)
{
    // A second object finds the pair in use and gets no notifier, so its destructor undoes
    // nothing.
    if (g_pipe[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_pipe) != 0) {
        qWarning() << "Quit signals are not handled: no pipe for them";
        return;
    }
    struct sigaction action = {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int i = 0; i < 3; ++i)
        ::sigaction(kSignals[i], &action, &g_previous[i]);
    m_notifier = new QSocketNotifier(g_pipe[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &QuitSignals::onSignal);
}

QuitSignals::~QuitSignals()
{
    if (!m_notifier)
        return;
    // The old handlers return before the descriptors close, so a late signal cannot write to a
    // closed one.
    for (int i = 0; i < 3; ++i)
        ::sigaction(kSignals[i], &g_previous[i], nullptr);
    delete m_notifier;
    ::close(g_pipe[0]);
    ::close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
}

void QuitSignals::onSignal()
{
    unsigned char byte = 0;
    // The sockets do not block, so the loop ends once the waiting bytes are read.
    while (::read(g_pipe[1], &byte, 1) == 1)
        qInfo() << "Quit requested by signal" << int(byte);
    // quit() has no effect before exec() runs, so runProgram() checks this flag first.
    m_quitRequested = true;
    QCoreApplication::quit();
}

} // namespace shell
