#pragma once

#include <QProcess>
#include <QString>

#include <memory>

#include <sys/types.h>

// An X server of the tests' own (Xvfb) with a window manager (openbox) on
// it: tests of what only a window manager does (iconify, restore) run there
// without the window manager touching the windows of tests beside them.
class PrivateDesktop {
public:
    PrivateDesktop() = default;
    // Ends the window manager, then the server.
    ~PrivateDesktop();
    PrivateDesktop(const PrivateDesktop&) = delete;
    PrivateDesktop& operator=(const PrivateDesktop&) = delete;

    // Starts both and points DISPLAY at the server; false, with the reason
    // in errorString(), when a tool is missing or did not come up.
    bool start();
    QString errorString() const { return m_error; }

private:
    pid_t m_server = -1;
    std::unique_ptr<QProcess> m_windowManager;
    QString m_error;
};
