// quillpad-relaunch INSTALL_PATH PROCESS_ID
//
// Starts the program again after an update replaced it: waits until the
// process with the given id (the old program) has ended, then starts the
// program at INSTALL_PATH (a folder holding "quillpad", or the program
// file itself) and ends. Exit codes: 0 started, 1 bad arguments, 2 nothing
// to start, 3 the start failed.

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QTextStream>

#include <cerrno>
#include <csignal>
#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

bool processExists(pid_t pid)
{
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

// Blocks until the process has ended: on its pidfd where the kernel has
// them, else by asking a few times a second.
void waitForEnd(pid_t pid)
{
#ifdef SYS_pidfd_open
    const int fd = int(::syscall(SYS_pidfd_open, pid, 0));
    if (fd >= 0) {
        pollfd entry{fd, POLLIN, 0};
        while (::poll(&entry, 1, -1) < 0 && errno == EINTR) { }
        ::close(fd);
        return;
    }
#endif
    while (processExists(pid))
        ::usleep(200 * 1000);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    bool ok = false;
    const qlonglong pid = args.size() == 3 ? args.at(2).toLongLong(&ok) : 0;
    if (!ok || pid <= 0) {
        err << "usage: quillpad-relaunch INSTALL_PATH PROCESS_ID\n";
        return 1;
    }
    const QFileInfo install(args.at(1));
    const QString program = install.isDir() ? install.absoluteFilePath() + QStringLiteral("/quillpad")
                                            : install.absoluteFilePath();
    waitForEnd(pid_t(pid));
    if (!QFileInfo(program).isExecutable()) {
        err << "quillpad-relaunch: no program to start at " << program << "\n";
        return 2;
    }
    if (!QProcess::startDetached(program, {}, QFileInfo(program).absolutePath())) {
        err << "quillpad-relaunch: could not start " << program << "\n";
        return 3;
    }
    return 0;
}
