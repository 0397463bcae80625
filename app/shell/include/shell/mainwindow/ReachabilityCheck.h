#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

class QTcpSocket;

namespace shell {

// Tells whether a host takes a TCP connection, without blocking the event
// loop: the answer arrives later through the callback, after the connection
// was made, refused, or `timeoutMs` passed. A new check replaces a running one.
class ReachabilityCheck : public QObject {
    Q_OBJECT
public:
    explicit ReachabilityCheck(QObject* parent = nullptr);

    void check(const QString& host, quint16 port, int timeoutMs, std::function<void(bool reachable)> done);
    bool isRunning() const;

private:
    void finish(bool reachable);

    QTcpSocket* m_socket = nullptr;
    QTimer m_timeout;
    std::function<void(bool)> m_done;
};

} // namespace shell
