/*
 * Answers loopback connections for the proxy tests: a web site, an HTTP proxy with Basic
 * credentials and a SOCKS5 relay. Each server listens on a port the system picks, and its
 * constructor connects the handlers that do the work. The two HTTP servers pass their sockets to a
 * shared reader that cuts the byte stream into request heads. These handlers run from the event
 * loop of the fixture's thread, so a test has to keep that loop running while it waits for an
 * answer. Accepted sockets delete themselves once they disconnect.
 */
#include "support/ProxyFixtures.h"

#include <QHostAddress>
#include <QTcpSocket>
#include <QtEndian>

namespace dialogstest {

namespace {

const QByteArray kPage = "<html><body>reachable</body></html>";

QByteArray pageAnswer()
{
    // The length is taken from kPage, 35 bytes as it stands, so the page can change without the
    // header going wrong.
    return "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: " + QByteArray::number(kPage.size())
        + "\r\nConnection: close\r\n\r\n" + kPage;
}

// Calls `onRequest` with each whole request head that arrives on a socket.
void readRequests(QTcpSocket* socket, const std::function<void(QTcpSocket*, const QByteArray&)>& onRequest)
{
    // The handler's copy of this pointer keeps the buffer alive between reads, because a head may
    // arrive in pieces.
    auto buffer = std::make_shared<QByteArray>();
    QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, buffer, onRequest] {
        buffer->append(socket->readAll());
        int end;
        // One read may also bring several heads. For "GET / HTTP/1.1" with no headers, end is 14
        // and the head taken is 18 bytes, blank line included. Whatever follows counts as the next
        // head, so this suits requests without a body.
        while ((end = buffer->indexOf("\r\n\r\n")) >= 0) {
            const QByteArray head = buffer->left(end + 4);
            buffer->remove(0, end + 4);
            onRequest(socket, head);
        }
    });
    // Deletion waits for the event loop, so a handler still running on this socket can finish
    // first.
    QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
}

QByteArray headerValue(const QByteArray& head, const QByteArray& name)
{
    // Splitting at the line feed leaves a carriage return that trimmed() removes. A request line
    // such as "CONNECT host:443 HTTP/1.1" yields the name "connect host", which matches no header.
    // The first match wins, and an absent header gives an empty array.
    for (const QByteArray& line : head.split('\n')) {
        const int colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().toLower() == name.toLower())
            return line.mid(colon + 1).trimmed();
    }
    return QByteArray();
}

} // namespace

WebSiteFixture::WebSiteFixture()
{
    m_server.listen(QHostAddress::LocalHost);
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = m_server.nextPendingConnection())
            readRequests(socket, [this](QTcpSocket* peer, const QByteArray&) {
                ++m_requests;
                peer->write(pageAnswer());
                // Closes after the pending bytes are written, as the answer's "Connection: close"
                // announces.
                peer->disconnectFromHost();
            });
    });
}

HttpProxyFixture::HttpProxyFixture(const QString& user, const QString& password)
    : m_expected("Basic " + (user + QLatin1Char(':') + password).toUtf8().toBase64())
{
    m_server.listen(QHostAddress::LocalHost);
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = m_server.nextPendingConnection())
            readRequests(socket, [this](QTcpSocket* peer, const QByteArray& head) {
                ++m_requests;
                // Only one request is held: the flag drops at once, so later ones are answered
                // while this one waits. It is already counted in m_requests, but its credentials
                // are recorded only when release() answers it.
                if (m_hold) {
                    m_hold = false;
                    m_held = peer;
                    m_heldRequest = head;
                    return;
                }
                answer(peer, head);
            });
    });
}

void HttpProxyFixture::release()
{
    if (m_held)
        answer(m_held, m_heldRequest);
    m_held = nullptr;
}

void HttpProxyFixture::answer(QTcpSocket* socket, const QByteArray& request)
{
    const QByteArray given = headerValue(request, "Proxy-Authorization");
    // Right and wrong credentials are both kept; a request without the header adds no entry.
    if (!given.isEmpty())
        m_credentials << given;
    // The proxy serves the page itself and contacts no site. m_expected starts with "Basic ", so a
    // missing header never matches.
    if (given == m_expected) {
        socket->write(pageAnswer());
        socket->disconnectFromHost();
        return;
    }
    // The connection stays open, and the zero length marks the answer's end, so the client can
    // repeat the request with credentials on the same socket.
    socket->write("HTTP/1.1 407 Proxy Authentication Required\r\n"
                  "Proxy-Authenticate: Basic realm=\"fixture\"\r\n"
                  "Content-Length: 0\r\n\r\n");
}

Socks5ProxyFixture::Socks5ProxyFixture()
{
    m_server.listen(QHostAddress::LocalHost);
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* client = m_server.nextPendingConnection()) {
            ++m_connections;
            auto buffer = std::make_shared<QByteArray>();
            auto stage = std::make_shared<int>(0);
            // As a child of the client socket, the outgoing one is deleted along with it.
            auto* target = new QTcpSocket(client);
            connect(client, &QTcpSocket::disconnected, client, &QObject::deleteLater);
            connect(target, &QTcpSocket::readyRead, client,
                [client, target] { client->write(target->readAll()); });
            connect(target, &QTcpSocket::disconnected, client, [client] { client->disconnectFromHost(); });
            connect(client, &QTcpSocket::readyRead, client, [client, target, buffer, stage] {
                buffer->append(client->readAll());
                if (*stage == 0) { // greeting: version, methods
                    // The second byte counts the methods offered: 05 01 00 is complete at 3 bytes.
                    // A shorter buffer waits for the next read.
                    if (buffer->size() < 2 || buffer->size() < 2 + quint8(buffer->at(1)))
                        return;
                    buffer->remove(0, 2 + quint8(buffer->at(1)));
                    // The explicit size is needed because the zero byte would otherwise end the
                    // string.
                    client->write(QByteArray("\x05\x00", 2));
                    *stage = 1;
                }
                if (*stage == 1) { // request: version, CONNECT, reserved, address
                    // Five bytes reach the address type and, for a host name, its length.
                    if (buffer->size() < 5)
                        return;
                    const quint8 kind = quint8(buffer->at(3));
                    int length = 0;
                    if (kind == 1) {
                        length = 4 + 4 + 2;
                        if (buffer->size() < length)
                            return;
                    } else if (kind == 3) {
                        // A 9-letter host name makes 5 + 9 + 2 = 16 bytes, with the port in the
                        // last two.
                        length = 5 + quint8(buffer->at(4)) + 2;
                        if (buffer->size() < length)
                            return;
                    } else {
                        client->disconnectFromHost();
                        return;
                    }
                    const quint16 port = qFromBigEndian<quint16>(buffer->constData() + length - 2);
                    buffer->remove(0, length);
                    *stage = 2;
                    // Success is reported only once the target is connected. Bytes the client sent
                    // before that wait in the buffer and are passed on here.
                    QObject::connect(target, &QTcpSocket::connected, client, [client, target, buffer] {
                        client->write(QByteArray("\x05\x00\x00\x01\x7f\x00\x00\x01\x00\x00", 10));
                        if (!buffer->isEmpty())
                            target->write(*buffer);
                        buffer->clear();
                    });
                    target->connectToHost(QHostAddress::LocalHost, port);
                    return;
                }
                if (*stage == 2 && target->state() == QAbstractSocket::ConnectedState) {
                    target->write(*buffer);
                    buffer->clear();
                }
            });
        }
    });
}

} // namespace dialogstest
