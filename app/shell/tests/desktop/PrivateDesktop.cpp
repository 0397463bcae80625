/*
 * Brings up a virtual X server and then a window manager on it, and takes both down in reverse.
 * The server is a forked child that picks its own display number and hands it back over a pipe;
 * the number goes into DISPLAY, which the window manager and the xprop probe then inherit. A
 * failed step leaves its reason in m_error, and what already runs is left to the destructor.
 */
#include "PrivateDesktop.h"

#include "testsupport/Eventually.h"

#include <QStandardPaths>

#include <cstdlib>

#include <csignal>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

void stop(std::unique_ptr<QProcess>& process)
{
    if (!process || process->state() == QProcess::NotRunning)
        return;
    process->terminate();
    if (!process->waitForFinished(5000)) {
        process->kill();
        process->waitForFinished(5000);
    }
}

// Whether a window manager has announced itself on the display's root.
bool windowManagerRuns()
{
    QProcess probe;
    probe.start(
        QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
    return probe.waitForFinished(5000) && probe.exitCode() == 0
        && probe.readAllStandardOutput().contains("window id");
}

} // namespace

PrivateDesktop::~PrivateDesktop()
{
    stop(m_windowManager);
    // Without a server m_server is -1, and kill(-1, SIGTERM) would signal every process this user
    // may signal.
    if (m_server > 0) {
        ::kill(m_server, SIGTERM);
        ::waitpid(m_server, nullptr, 0);
    }
}

bool PrivateDesktop::start()
{
    for (const char* tool : {"Xvfb", "openbox", "xprop"})
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty()) {
            m_error = QStringLiteral("needs %1 (scripts/install-deps)").arg(QLatin1String(tool));
            return false;
        }
    // The server writes the display number it took into a pipe.
    int pipe[2];
    if (::pipe(pipe) != 0) {
        m_error = QStringLiteral("no pipe");
        return false;
    }
    m_server = ::fork();
    if (m_server == 0) {
        ::close(pipe[0]);
        const std::string fd = std::to_string(pipe[1]);
        ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
            static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(pipe[1]);
    QByteArray number;
    char c = 0;
    // Ends at the newline, or at end of file if the child exits without writing, which needs the
    // parent's copy of the write end closed first. Output of 99 and a newline gives "99" and
    // DISPLAY ":99".
    while (m_server > 0 && ::read(pipe[0], &c, 1) == 1 && c != '\n')
        number += c;
    ::close(pipe[0]);
    if (m_server < 0 || number.isEmpty()) {
        m_error = QStringLiteral("Xvfb did not start");
        return false;
    }
    setenv("DISPLAY", (":" + number).constData(), 1);
    m_windowManager = std::make_unique<QProcess>();
    m_windowManager->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_windowManager->start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    // A started process is not yet managing windows, so the root window is polled until the
    // property shows up.
    if (!m_windowManager->waitForStarted(5000) || !testsupport::eventually(windowManagerRuns, 20s)) {
        m_error = QStringLiteral("openbox did not come up");
        return false;
    }
    return true;
}
