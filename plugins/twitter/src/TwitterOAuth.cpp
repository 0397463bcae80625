/*
 * Signs requests the OAuth 1.0a way: method, address and sorted parameters form a base string,
 * HMAC-SHA1 turns it into a signature, and the header carries that beside the OAuth fields it
 * covers. The service rebuilds the base string from what it receives, so base and header must
 * agree on fields and values. The state is fixed at construction, and equal input gives an equal
 * signature.
 */
#include "twitter/TwitterOAuth.h"

#include "twitter/TwitterNames.h"
#include "twitter/TwitterReplies.h"

#include <QStringList>
#include <QUrlQuery>
#include <QtDebug>

#include <algorithm>

TwitterOAuth::TwitterOAuth(State state)
    : m_state(std::move(state))
{
}

QByteArray TwitterOAuth::generateSignatureBase(
    const QUrl& url, ShareBase::HttpMethod method, const QByteArray& timestamp, const QByteArray& nonce) const
{
    using namespace Twitter;
    QStringList entries;
    // Each value is decoded fully first, so that it is encoded exactly once.
    const QList<QPair<QString, QString>> names = QUrlQuery(url).queryItems(QUrl::FullyEncoded);
    // Both lists come from one query, so index i means the same item in each. A value "a%20b" is
    // decoded to "a b" and encoded back to "a%20b"; encoding the joined list below then makes it
    // "a%2520b".
    const QList<QPair<QString, QString>> values = QUrlQuery(url).queryItems(QUrl::FullyDecoded);
    for (int i = 0; i < names.size(); ++i)
        entries << names.at(i).first + QLatin1Char('=') + percentEncode(values.at(i).second);
    entries << g_oauthConsumerKeyTxt + QLatin1Char('=') + m_state.consumerKey;
    // An empty token or verifier is left out, not signed as an empty field; authorizationHeader
    // makes the same choice.
    if (!m_state.token.isEmpty())
        entries << g_oauthTokenTxt + QLatin1Char('=') + m_state.token;
    if (!m_state.verifier.isEmpty())
        entries << g_oauthVerifierTxt + QLatin1Char('=') + m_state.verifier;
    entries << g_oauthSigMethodTxt + QLatin1Char('=') + g_oauthSigMethod;
    entries << g_oauthTimestamp + QLatin1Char('=') + QString::fromUtf8(timestamp);
    entries << g_oauthNonceTxt + QLatin1Char('=') + QString::fromUtf8(nonce);
    entries << g_oauthVersionTxt + QLatin1Char('=') + g_oauthVersion;
    // The order in which the entries were added has no effect on the signature.
    std::sort(entries.begin(), entries.end());

    QString joined;
    for (const QString& entry : entries)
        joined += entry + QLatin1Char('&');
    QString parameters = percentEncode(joined);
    // "a=1&b=2&" is encoded as "a%3D1%26b%3D2%26" and loses its last three characters, "%26". The
    // list is never empty, as the consumer key is added in any case.
    parameters.chop(3); // the encoded last "&"

    // The query is left out, since its items are already among the parameters.
    const QString base
        = url.scheme() + QStringLiteral("://") + url.host(QUrl::FullyDecoded) + url.path(QUrl::FullyDecoded);
    QString verb;
    switch (method) {
    case ShareBase::GET:
        verb = QStringLiteral("GET");
        break;
    case ShareBase::POST:
        verb = QStringLiteral("POST");
        break;
    case ShareBase::PUT:
        verb = QStringLiteral("PUT");
        break;
    }
    return (verb + QLatin1Char('&') + percentEncode(base) + QLatin1Char('&') + parameters).toUtf8();
}

QString TwitterOAuth::getSigningKey() const
{
    // The "&" stays even without a token secret: consumer secret "s" gives "s&" for the request
    // token, and "s&t" once the token secret is "t".
    QString key = percentEncode(m_state.consumerSecret) + QLatin1Char('&');
    if (!m_state.tokenSecret.isEmpty())
        key += percentEncode(m_state.tokenSecret);
    return key;
}

QByteArray TwitterOAuth::authorizationHeader(
    const QUrl& url, ShareBase::HttpMethod method, const QByteArray& timestamp, const QByteArray& nonce) const
{
    using namespace Twitter;
    const QByteArray base = generateSignatureBase(url, method, timestamp, nonce);
    const QString signature = percentEncode(hmacSha1(getSigningKey().toUtf8(), base));
    auto field = [](const QString& name, const QString& value) {
        return name + QStringLiteral("=\"") + value + QLatin1Char('"');
    };
    QStringList fields;
    fields << field(g_oauthConsumerKeyTxt, m_state.consumerKey)
           << field(g_oauthNonceTxt, QString::fromUtf8(nonce)) << field(g_signatureTxt, signature)
           << field(g_oauthSigMethodTxt, g_oauthSigMethod)
           << field(g_oauthTimestamp, QString::fromUtf8(timestamp));
    // The same conditions as in generateSignatureBase, so that no field is signed without being
    // sent.
    if (!m_state.token.isEmpty())
        fields << field(g_oauthTokenTxt, m_state.token);
    if (!m_state.verifier.isEmpty())
        fields << field(g_oauthVerifierTxt, m_state.verifier);
    fields << field(g_oauthVersionTxt, g_oauthVersion);
    return (QStringLiteral("OAuth ") + fields.join(QLatin1Char(','))).toUtf8();
}

bool TwitterOAuth::parseReply(const QString& reply, QMap<QString, QString>& params)
{
    return TwitterReplies::parseKeyValues(reply, params);
}
