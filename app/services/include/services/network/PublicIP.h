#pragma once

#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

class QNetworkReply;

namespace System {

// The machine's public internet address as an outside echo service sees it:
// one plain HTTP GET whose answer body is the caller's address.
//
//     const QString address = System::PublicIP::fetchPublicIp(3000); // "N/A" when unknown
//
// The answer is outside input: it is read only up to kMaxAnswerBytes and
// accepted only when it reads as an IPv4 or IPv6 address. Used only in the
// thread that created it.
class PublicIP : public QObject {
    Q_OBJECT

public:
    static constexpr qint64 kMaxAnswerBytes = 256;
    // How long a transfer may stall before it is given up, also when the
    // caller set no time-out of its own.
    static constexpr int kStallTimeoutMs = 30000;

    explicit PublicIP(QObject* parent = nullptr);
    explicit PublicIP(const QUrl& service, QObject* parent = nullptr);
    ~PublicIP() override;

    static QUrl defaultService();

    // Blocks in a local event loop until the answer comes or timeoutMs ms have
    // passed (no limit of its own for 0 or less); the address, or "N/A".
    static QString fetchPublicIp(int timeoutMs);
    static QString fetchPublicIp(int timeoutMs, const QUrl& service);

    // The body of the last answer, or "N/A" after a failed one; null before.
    const QString& address() const { return m_address; }
    // Why the last answer failed; a null string after a success or before any.
    const QString& errorText() const { return m_errorText; }

signals:
    void done();

public slots:
    void startDownload();
    void downloadFinished(QNetworkReply* reply);

private:
    void watchSize(qint64 received);

    QNetworkAccessManager m_manager;
    QPointer<QNetworkReply> m_reply;
    QString m_address;
    QString m_errorText;
    QUrl m_service;
    bool m_tooLarge = false;
};

} // namespace System
