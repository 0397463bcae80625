#pragma once

#include <QByteArray>
#include <QString>

// The pieces of a signed web request that the share windows build on: a
// one-time nonce, the local timestamp, the HMAC-SHA1 signature and OAuth
// percent encoding. Stateless; safe on any thread.
class ShareSigning {
public:
    virtual ~ShareSigning() = default;

    // 32 lower-case hexadecimal digits of a fresh random UUID.
    QString getNonce() const;
    // The local clock as whole seconds since 1970-01-01 00:00:00 UTC.
    QString getTimestamp() const;
    // Base64 of HMAC-SHA1(key, message): always 28 characters.
    QString hmacSha1(const QByteArray& key, const QByteArray& message) const;
    // UTF-8 bytes, the unreserved set of RFC 3986 kept, every other byte as
    // %XX with upper-case digits.
    QString percentEncode(const QString& text) const;
};
