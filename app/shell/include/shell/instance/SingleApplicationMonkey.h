#pragma once

#include <QString>

#include <memory>

class QCoreApplication;

// The single-instance guard. The instance that goes on to run holds an
// exclusive lock on a file in the user's runtime folder for its whole life;
// the system releases the lock when that process ends, however it ends, so a
// crashed run never blocks the next start. A later start finds the lock
// taken, sends "show" and its package arguments to the running instance's
// local server (one connection per message) and ends.
class SingleApplicationMonkey {
public:
    SingleApplicationMonkey(const QString& key, int argc, char** argv);
    ~SingleApplicationMonkey();
    SingleApplicationMonkey(const SingleApplicationMonkey&) = delete;
    SingleApplicationMonkey& operator=(const SingleApplicationMonkey&) = delete;

    // In a later start: sends every argument that ends with ".xpak" or
    // ".xskn", as an absolute path, in argument order.
    void handleArguments();
    // In a later start: one message to the running instance; false when it
    // could not be delivered (or in the instance that runs).
    bool sendMessage(const QString& message);
    bool isRunning() const { return m_isRunning; }
    // Deletes the temporary application object (if this guard made one).
    void releaseApplication();

    // Where the lock of `key` lies.
    static QString lockFilePath(const QString& key);

private:
    bool m_isRunning = false;
    QString m_key;
    int m_lockFd = -1;
    int m_argc;
    std::unique_ptr<QCoreApplication> m_application;
};
