/*
 * Tries a TCP connection and tells a callback whether it succeeded before the timeout. Connection,
 * error and timeout all end in finish(), and a non-null m_socket marks a running check.
 */
#include "shell/mainwindow/ReachabilityCheck.h"

#include <QTcpSocket>

namespace shell {

ReachabilityCheck::ReachabilityCheck(QObject* parent)
    : QObject(parent)
{
    m_timeout.setSingleShot(true);
    connect(&m_timeout, &QTimer::timeout, this, [this] { finish(false); });
}

void ReachabilityCheck::check(
    const QString& host, quint16 port, int timeoutMs, std::function<void(bool)> done)
{
    // A new check replaces the running one, whose callback is then not called.
    if (m_socket) {
        m_socket->disconnect(this);
        m_socket->abort();
        m_socket->deleteLater();
        m_socket = nullptr;
    }
    m_done = std::move(done);
    m_socket = new QTcpSocket(this);
    connect(m_socket, &QTcpSocket::connected, this, [this] { finish(true); });
    connect(m_socket, &QTcpSocket::errorOccurred, this, [this] { finish(false); });
    m_timeout.start(timeoutMs);
    m_socket->connectToHost(host, port);
}

bool ReachabilityCheck::isRunning() const
{
    return m_socket != nullptr;
}

void ReachabilityCheck::finish(bool reachable)
{
    if (!m_socket)
        return;
    m_timeout.stop();
    // Signals are cut before abort(), so nothing it emits re-enters finish(). Deletion is deferred
    // because this may be running inside one of the socket's own signals.
    m_socket->disconnect(this);
    m_socket->abort();
    m_socket->deleteLater();
    m_socket = nullptr;
    // The callback may start the next check.
    const std::function<void(bool)> done = std::move(m_done);
    m_done = nullptr;
    if (done)
        done(reachable);
}

} // namespace shell
