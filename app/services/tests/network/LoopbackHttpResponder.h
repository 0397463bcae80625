/*
 * Answers HTTP requests on a local port with one fixed reply, driven by the event loop of the
 * thread that created it. A new connection is wired to serve(), which gathers bytes until the
 * blank line that ends the head, counts the request and then replies and closes, or stays silent.
 */
#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

// A one-answer HTTP server on the loopback interface for network tests. Each
// connection reads the request head and gets the scripted answer; with
// `silent` it gets nothing and is left hanging.
class LoopbackHttpResponder {
public:
    struct Answer {
        int status = 200;
        QByteArray body;
        bool silent = false;
    };

    explicit LoopbackHttpResponder(Answer answer)
        : m_answer(std::move(answer))
    {
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { serve(socket); });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }

    bool isListening() const { return m_server.isListening(); }
    // No port is given to listen(), so the system picks a free one, and the URL is useful only
    // while the server is listening.
    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort())); }
    int requests() const { return m_requests; }

private:
    void serve(QTcpSocket* socket)
    {
        // A head may arrive in pieces, so each socket has its own buffer between calls. The
        // reference is dead once the entry is removed below.
        QByteArray& head = m_heads[socket];
        head += socket->readAll();
        if (!head.contains("\r\n\r\n"))
            return;
        ++m_requests;
        m_heads.remove(socket);
        // A silent request has already been counted; its socket stays open without a reply.
        if (m_answer.silent)
            return;
        QByteArray response = "HTTP/1.1 " + QByteArray::number(m_answer.status) + " Scripted\r\n"
            + "Content-Type: text/plain\r\nConnection: close\r\nContent-Length: "
            + QByteArray::number(m_answer.body.size()) + "\r\n\r\n" + m_answer.body;
        socket->write(response);
        socket->disconnectFromHost();
    }

    Answer m_answer;
    QTcpServer m_server;
    QHash<QTcpSocket*, QByteArray> m_heads;
    int m_requests = 0;
};
