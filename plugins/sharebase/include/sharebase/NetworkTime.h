#pragma once

#include <QString>

// The current time for request timestamps, asked of a network time server
// with one SNTP exchange over UDP (client mode, version 4). The reply counts
// only when it is a server reply to this request (mode 4, the origin
// timestamp echoing the request's transmit timestamp) with a transmit time;
// anything else, a name that does not resolve or no answer within the waits,
// gives the local clock, silently.
class NetworkTime {
public:
    // The server's host and port; defaults: the machine setting
    // "timeServer" (default "pool.ntp.org") and port 123.
    NetworkTime();
    NetworkTime(const QString& host, quint16 port, int waitMs = kWaitMs);

    // Whole seconds since 1970-01-01 00:00:00 UTC, in decimal.
    QString requestTimestamp() const;
    // The same as a number; the local clock on any failure.
    qint64 secondsSinceEpoch() const;

    static constexpr int kWaitMs = 3000;
    static constexpr quint16 kPort = 123;
    // Seconds between 1900-01-01 and 1970-01-01.
    static constexpr qint64 kEpochOffset = 2208988800LL;

    // The server's seconds from a reply to `request`, or -1.
    static qint64 readReply(const QByteArray& reply, const QByteArray& request);
    static QByteArray makeRequest();

private:
    QString m_host;
    quint16 m_port;
    int m_waitMs;
};
