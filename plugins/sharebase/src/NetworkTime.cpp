#include "sharebase/NetworkTime.h"

#include "sharebase/ShareStore.h"

#include <QDateTime>
#include <QHostInfo>
#include <QRandomGenerator>
#include <QUdpSocket>
#include <QtEndian>

namespace {

constexpr int kPacketBytes = 48;
constexpr int kOriginOffset = 24;
constexpr int kTransmitOffset = 40;

// NTP era 0 ends in 2036; a seconds count below this half of the range is
// read as era 1, so the time stays right past 2036.
constexpr quint32 kEraPivot = 0x80000000u;

QString configuredServer()
{
    const QString host = ShareStore::openMachine()->value(QStringLiteral("timeServer")).toString();
    return host.isEmpty() ? QStringLiteral("pool.ntp.org") : host;
}

} // namespace

NetworkTime::NetworkTime()
    : NetworkTime(configuredServer(), kPort)
{
}

NetworkTime::NetworkTime(const QString& host, quint16 port, int waitMs)
    : m_host(host)
    , m_port(port)
    , m_waitMs(waitMs)
{
}

QByteArray NetworkTime::makeRequest()
{
    QByteArray request(kPacketBytes, '\0');
    // Leap indicator 0, version 4, mode 3 (client).
    request[0] = char((4 << 3) | 3);
    // A random transmit timestamp: the server echoes it as the origin, which
    // ties its reply to this request.
    uchar cookie[8];
    qToBigEndian(QRandomGenerator::global()->generate64(), cookie);
    request.replace(kTransmitOffset, 8, reinterpret_cast<const char*>(cookie), 8);
    return request;
}

qint64 NetworkTime::readReply(const QByteArray& reply, const QByteArray& request)
{
    if (reply.size() < kPacketBytes || request.size() < kPacketBytes)
        return -1;
    const uchar* bytes = reinterpret_cast<const uchar*>(reply.constData());
    const int mode = bytes[0] & 0x07;
    const int version = (bytes[0] >> 3) & 0x07;
    if (mode != 4 || version < 3)
        return -1;
    if (reply.mid(kOriginOffset, 8) != request.mid(kTransmitOffset, 8))
        return -1;
    const quint32 seconds = qFromBigEndian<quint32>(bytes + kTransmitOffset);
    if (seconds == 0)
        return -1;
    qint64 since1900 = seconds;
    if (seconds < kEraPivot)
        since1900 += qint64(1) << 32;
    return since1900 - kEpochOffset;
}

qint64 NetworkTime::secondsSinceEpoch() const
{
    const qint64 local = QDateTime::currentSecsSinceEpoch();
    const QHostInfo lookup = QHostInfo::fromName(m_host);
    if (lookup.addresses().isEmpty())
        return local;
    QUdpSocket socket;
    socket.connectToHost(lookup.addresses().first(), m_port, QIODevice::ReadWrite);
    if (!socket.waitForConnected(m_waitMs))
        return local;
    const QByteArray request = makeRequest();
    if (socket.write(request) != request.size())
        return local;
    socket.waitForBytesWritten(m_waitMs);
    if (!socket.waitForReadyRead(m_waitMs))
        return local;
    // One datagram is the reply.
    QByteArray reply(socket.pendingDatagramSize() > 0 ? int(socket.pendingDatagramSize()) : 0, '\0');
    if (!reply.isEmpty())
        socket.readDatagram(reply.data(), reply.size());
    socket.disconnectFromHost();
    const qint64 seconds = readReply(reply, request);
    return seconds < 0 ? local : seconds;
}

QString NetworkTime::requestTimestamp() const
{
    return QString::number(secondsSinceEpoch());
}
