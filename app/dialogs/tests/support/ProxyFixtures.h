#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QTcpServer>

#include <functional>

// Loopback stand-ins for what the proxy page talks to.
namespace dialogstest {

// A web site that answers every request with a small page.
class WebSiteFixture : public QObject {
public:
    WebSiteFixture();
    quint16 port() const { return m_server.serverPort(); }
    int requests() const { return m_requests; }

private:
    QTcpServer m_server;
    int m_requests = 0;
};

// An HTTP proxy that wants Basic credentials: a request without the right
// ones gets "407 Proxy Authentication Required", one with them a page.
// Every Proxy-Authorization header it was sent is kept.
class HttpProxyFixture : public QObject {
public:
    HttpProxyFixture(const QString& user, const QString& password);
    quint16 port() const { return m_server.serverPort(); }
    const QList<QByteArray>& credentialsSeen() const { return m_credentials; }
    int requests() const { return m_requests; }
    // While set, the first answer waits until release() is called.
    void holdFirstAnswer() { m_hold = true; }
    bool holding() const { return m_held != nullptr; }
    void release();

private:
    void answer(class QTcpSocket* socket, const QByteArray& request);

    QTcpServer m_server;
    QByteArray m_expected;
    QList<QByteArray> m_credentials;
    int m_requests = 0;
    bool m_hold = false;
    QTcpSocket* m_held = nullptr;
    QByteArray m_heldRequest;
};

// A SOCKS5 proxy without authentication that relays each connection to the
// port it names on this machine, whatever host it names: the tests' sites
// go by names that resolve nowhere.
class Socks5ProxyFixture : public QObject {
public:
    Socks5ProxyFixture();
    quint16 port() const { return m_server.serverPort(); }
    int connections() const { return m_connections; }

private:
    QTcpServer m_server;
    int m_connections = 0;
};

} // namespace dialogstest
