#pragma once

#include "testsupport/TestCertificate.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QTcpServer>
#include <QUrl>

#include <memory>

class QSslSocket;

namespace testsupport {

// What the server answers on one path.
struct ScriptedReply {
    int status = 200;
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;
    // Answers "Range: bytes=N-" with 206 and the rest of the body; off: the
    // whole body with 200, as a server that ignores ranges does.
    bool honourRange = true;
    // After this many body bytes: cutAfter closes the connection, stallAfter
    // keeps it open and sends nothing more. Negative: the whole body.
    qint64 cutAfter = -1;
    qint64 stallAfter = -1;
};

// One request as the server received it. Header names are in lower case.
struct RecordedRequest {
    QByteArray method;
    QByteArray path;
    QMap<QByteArray, QByteArray> headers;
    QByteArray body;
};

// An HTTPS server on 127.0.0.1 for tests of network clients: it answers
// each path with a scripted reply (404 for paths without one) and records
// every request. It lives on the thread that makes it, whose event loop
// must run (QSignalSpy::wait, testsupport::eventually) while clients talk
// to it. Clients trust it through certificate().certificatePem.
class LoopbackHttpsServer : public QObject {
    Q_OBJECT
public:
    explicit LoopbackHttpsServer(QObject* parent = nullptr);
    ~LoopbackHttpsServer() override;

    // Listens on a free port of 127.0.0.1; false when it cannot.
    bool listen();
    quint16 port() const;
    // "https://127.0.0.1:<port><path>".
    QUrl url(const QString& path) const;

    // A path without "?" also answers requests for it with any query.
    void setReply(const QString& path, const ScriptedReply& reply);
    QList<RecordedRequest> requests() const { return m_requests; }
    const TestCertificate& certificate() const { return m_certificate; }

signals:
    void requestReceived(const testsupport::RecordedRequest& request);

private:
    class Server;
    struct Connection;

    void onEncrypted(QSslSocket* socket);
    void onReadyRead(QSslSocket* socket);
    void answer(QSslSocket* socket, const RecordedRequest& request);

    TestCertificate m_certificate;
    std::unique_ptr<Server> m_server;
    QMap<QString, ScriptedReply> m_replies;
    QMap<QSslSocket*, QByteArray> m_pending;
    QList<RecordedRequest> m_requests;
};

} // namespace testsupport
