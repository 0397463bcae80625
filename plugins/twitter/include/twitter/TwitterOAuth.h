#pragma once

#include "sharebase/ShareBase.h"
#include "sharebase/ShareSigning.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QUrl>

// The OAuth 1.0a signature of one request with HMAC-SHA1: the signature
// base string, the signing key and the Authorization header, from the
// application's consumer key and secret and the login state of the moment
// (token, token secret, verifier; empty ones take no part). The timestamp
// and the nonce are given, so a request can be signed reproducibly.
class TwitterOAuth : public ShareSigning {
public:
    struct State {
        QString consumerKey;
        QString consumerSecret;
        QString token;
        QString tokenSecret;
        QString verifier;
    };

    explicit TwitterOAuth(State state);

    // `url` is the full address of the request with every query item that
    // is signed (for a form post: its fields).
    QByteArray generateSignatureBase(const QUrl& url, ShareBase::HttpMethod method,
        const QByteArray& timestamp, const QByteArray& nonce) const;
    QString getSigningKey() const;
    QByteArray authorizationHeader(const QUrl& url, ShareBase::HttpMethod method, const QByteArray& timestamp,
        const QByteArray& nonce) const;

    // A key=value reply ("a=1&b=2"); false at a piece that is not one pair
    // (the pairs before it stay in `params`). A repeated key keeps its last
    // value; values are kept as sent.
    static bool parseReply(const QString& reply, QMap<QString, QString>& params);

private:
    State m_state;
};
