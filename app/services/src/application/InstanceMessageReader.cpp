#include "application/InstanceMessageReader.h"

#include "services/application/PeerCheck.h"

#include <QDebug>
#include <QLocalSocket>
#include <QPointer>
#include <QTimer>

namespace System {

namespace {

// A sender writes a path and disconnects at once; one that keeps the
// connection open longer than this is not a later start of the program.
const int kWholeMessageWaitMs = 5000;

class MessageCollector : public QObject {
public:
    MessageCollector(QLocalSocket* socket, int firstByteWaitMs, std::function<void(const QString&)> deliver)
        : QObject(socket)
        , m_socket(socket)
        , m_deliver(std::move(deliver))
    {
        // One byte more than the limit shows an oversize message without
        // taking more of it into memory.
        socket->setReadBufferSize(kMaxInstanceMessageBytes + 1);
        connect(socket, &QLocalSocket::readyRead, this, &MessageCollector::collect);
        connect(socket, &QLocalSocket::disconnected, this, &MessageCollector::finish);
        QTimer::singleShot(firstByteWaitMs, this, [this] {
            if (m_bytes.isEmpty() && m_socket->bytesAvailable() == 0)
                giveUp(QStringLiteral("no message arrived"));
        });
        QTimer::singleShot(
            kWholeMessageWaitMs, this, [this] { giveUp(QStringLiteral("the sender did not finish")); });
        collect();
        if (socket->state() == QLocalSocket::UnconnectedState)
            finish();
    }

private:
    void collect()
    {
        if (m_done)
            return;
        m_bytes += m_socket->read(kMaxInstanceMessageBytes + 1 - m_bytes.size());
        if (m_bytes.size() > kMaxInstanceMessageBytes) {
            qWarning() << "Refused a message longer than" << kMaxInstanceMessageBytes << "bytes";
            drop();
        }
    }

    void finish()
    {
        collect();
        if (m_done)
            return;
        if (m_bytes.isEmpty()) {
            giveUp(QStringLiteral("no message arrived"));
            return;
        }
        m_done = true;
        const QString message = decodeInstanceMessage(m_bytes);
        m_socket->deleteLater();
        m_deliver(message);
    }

    void giveUp(const QString& why)
    {
        if (m_done)
            return;
        qWarning() << why << m_socket->errorString();
        drop();
    }

    void drop()
    {
        m_done = true;
        m_socket->abort();
        m_socket->deleteLater();
    }

    QLocalSocket* m_socket;
    std::function<void(const QString&)> m_deliver;
    QByteArray m_bytes;
    bool m_done = false;
};

} // namespace

void readInstanceMessage(
    QLocalSocket* socket, int firstByteWaitMs, std::function<void(const QString&)> deliver)
{
    new MessageCollector(socket, firstByteWaitMs, std::move(deliver));
}

} // namespace System
