// The signature of a request, checked against published examples and
// against the service fixture's own verifier.

#include "OAuthVerifier.h"
#include "twitter/TwitterOAuth.h"

#include <gtest/gtest.h>

#include <QUrlQuery>

namespace {

// Nonce and timestamp are fixed along with the keys, since both go into the signed text; with
// fresh values the golden strings below could not be compared.
const QString kConsumerKey = QStringLiteral("xvz1evFS4wEEPTGEFPHBog");
const QString kConsumerSecret = QStringLiteral("kAzPIfP79Ty20p7aeg5IA8N2EOpkZ0VliBBeS8T7aCc");
const QString kToken = QStringLiteral("374062054-PmApAXgOgArFNzGBTmLUFeSHGM5HjRZuM9weJAEb");
const QString kTokenSecret = QStringLiteral("LsukesMgRwP8rfpOu3erTl4C94tRXMEQjU6YOh0gV");
const QByteArray kNonce = "kYjzVBB8Y0ZFabxSWbWovY3uYSQ2pTgmZeNu2VS4cg";
const QByteArray kTimestamp = "1318622958";

// The status text is percent-encoded before it joins the query, so its "+" stands there as %2B and
// cannot be read as a space.
QUrl statusUpdate()
{
    QUrl url(QStringLiteral("https://api.twitter.com/1.1/statuses/update.json"));
    url.setQuery(QStringLiteral("include_entities=true&status=")
        + QString::fromLatin1(
            QUrl::toPercentEncoding(QStringLiteral("Hello Ladies + Gentlemen, a signed OAuth request!"))));
    return url;
}

// What the fixture's verifier makes of a header for `url`.
QByteArray verifiedSignature(const QByteArray& header, const QUrl& url, const QByteArray& method,
    const QByteArray& consumerSecret, const QByteArray& tokenSecret)
{
    const auto fields = OAuthVerifier::headerFields(header);
    // The signature covers the query entries together with the header's fields, so both are
    // gathered into one list, starting with the query in decoded form.
    OAuthVerifier::Parameters parameters
        = OAuthVerifier::decodeForm(url.query(QUrl::FullyEncoded).toLatin1(), false);
    // The signature cannot cover itself, so its own field stays out of the list.
    for (auto it = fields.constBegin(); it != fields.constEnd(); ++it)
        if (it.key() != "oauth_signature")
            parameters.append({it.key(), it.value()});
    // The query is cut from the address because its entries are already in the list. The port goes
    // too, to match the client's base address, which names none even for a URL with :8443.
    const QByteArray base = OAuthVerifier::baseString(
        method, url.adjusted(QUrl::RemoveQuery | QUrl::RemovePort).toEncoded(), parameters);
    return OAuthVerifier::signature(base, consumerSecret, tokenSecret);
}

// Checks the signing steps one after the other, base string, key and header, so a failure shows
// which step changed. The last check computes the signature again with the verifier's code from
// the header and URL alone.
TEST(OAuthSigning, AStatusUpdateGivesTheGoldenBaseKeyAndHeaderThatTheServiceAccepts)
{
    const TwitterOAuth oauth({kConsumerKey, kConsumerSecret, kToken, kTokenSecret, QString()});
    // Entries stand in sorted order, include_entities before the oauth_ ones and status last.
    // Values are encoded twice: a space is %20 in the query and %2520 here, and the "+" goes from
    // %2B to %252B.
    EXPECT_EQ(oauth.generateSignatureBase(statusUpdate(), ShareBase::POST, kTimestamp, kNonce),
        QByteArray(
            "POST&https%3A%2F%2Fapi.twitter.com%2F1.1%2Fstatuses%2Fupdate.json&include_entities%3Dtrue%26"
            "oauth_consumer_key%3Dxvz1evFS4wEEPTGEFPHBog%26oauth_nonce%3DkYjzVBB8Y0ZFabxSWbWovY3uYSQ2pTgmZe"
            "Nu2VS4cg%26oauth_signature_method%3DHMAC-SHA1%26oauth_timestamp%3D1318622958%26oauth_token%3D"
            "374062054-PmApAXgOgArFNzGBTmLUFeSHGM5HjRZuM9weJAEb%26oauth_version%3D1.0%26status%3DHello%2520"
            "Ladies%2520%252B%2520Gentlemen%252C%2520a%2520signed%2520OAuth%2520request%2521"));
    EXPECT_EQ(oauth.getSigningKey(),
        QStringLiteral(
            "kAzPIfP79Ty20p7aeg5IA8N2EOpkZ0VliBBeS8T7aCc&LsukesMgRwP8rfpOu3erTl4C94tRXMEQjU6YOh0gV"));
    // The header lists just the oauth_ fields; include_entities and status stay in the URL
    // although the signature covers them. Inside the quotes the signature is percent-encoded, so
    // its "+" and "=" appear as %2B and %3D.
    const QByteArray header = oauth.authorizationHeader(statusUpdate(), ShareBase::POST, kTimestamp, kNonce);
    EXPECT_EQ(header,
        QByteArray(
            "OAuth "
            "oauth_consumer_key=\"xvz1evFS4wEEPTGEFPHBog\",oauth_nonce=\"kYjzVBB8Y0ZFabxSWbWovY3uYSQ2pTg"
            "mZeNu2VS4cg\",oauth_signature=\"hCtSmYh%2BiHYCEqBWrE7C7hYmtUk%3D\",oauth_signature_method="
            "\"HMAC-"
            "SHA1\",oauth_timestamp=\"1318622958\",oauth_token=\"374062054-PmApAXgOgArFNzGBTmLUFeSHGM5HjRZuM"
            "9weJAEb\",oauth_version=\"1.0\""));
    EXPECT_EQ(
        verifiedSignature(header, statusUpdate(), "POST", kConsumerSecret.toUtf8(), kTokenSecret.toUtf8()),
        QByteArray("hCtSmYh+iHYCEqBWrE7C7hYmtUk="));
}

TEST(OAuthSigning, TheProtocolsOwnExampleRequestGivesItsPublishedSignature)
{
    // The protected-resource request of the OAuth 1.0 protocol's overview,
    // which leaves out the optional oauth_version that this client always
    // sends: its base string is the published one with that entry added.
    const QByteArray published = "GET&http%3A%2F%2Fphotos.example.net%2Fphotos&file%3Dvacation.jpg%26"
                                 "oauth_consumer_key%3Ddpf43f3p2l4k3l03%26oauth_nonce%3DchapoH%26"
                                 "oauth_signature_method%3DHMAC-SHA1%26oauth_timestamp%3D137131202%26"
                                 "oauth_token%3Dnnch734d00sl2jdk%26size%3Doriginal";
    const TwitterOAuth oauth({QStringLiteral("dpf43f3p2l4k3l03"), QStringLiteral("kd94hf93k423kf44"),
        QStringLiteral("nnch734d00sl2jdk"), QStringLiteral("pfsferu6ol9j7j98"), QString()});
    const QUrl photos(QStringLiteral("http://photos.example.net/photos?file=vacation.jpg&size=original"));
    QByteArray withVersion = published;
    // The new entry goes in front of size, as "oauth_version" sorts after "oauth_token" and before
    // "size".
    withVersion.replace("%26size", "%26oauth_version%3D1.0%26size");
    EXPECT_EQ(oauth.generateSignatureBase(photos, ShareBase::GET, "137131202", "chapoH"), withVersion);
    // The HMAC is taken over the published text itself, not over withVersion, since one more entry
    // would give another signature.
    EXPECT_EQ(oauth.hmacSha1(oauth.getSigningKey().toUtf8(), published),
        QStringLiteral("MdpQcU8iPSUjWoN/UDMsK2sui9I="));

    // The verifier, given the published header, agrees.
    const QByteArray rfcHeader
        = "OAuth realm=\"Photos\",oauth_consumer_key=\"dpf43f3p2l4k3l03\",oauth_token="
          "\"nnch734d00sl2jdk\",oauth_signature_method=\"HMAC-SHA1\",oauth_timestamp="
          "\"137131202\",oauth_nonce=\"chapoH\",oauth_signature=\"MdpQcU8iPSUjWoN%2FUDMsK2sui9I%3D\"";
    auto fields = OAuthVerifier::headerFields(rfcHeader);
    // OAuth leaves realm out of the signed parameters; kept in, it would add an entry that the
    // published base string lacks.
    fields.remove("realm");
    OAuthVerifier::Parameters parameters{{"file", "vacation.jpg"}, {"size", "original"}};
    // The list starts with file and size and gets the oauth_ fields after them, while the
    // published string has size last, so the order has to come from baseString.
    for (auto it = fields.constBegin(); it != fields.constEnd(); ++it)
        if (it.key() != "oauth_signature")
            parameters.append({it.key(), it.value()});
    const QByteArray base = OAuthVerifier::baseString("GET", "http://photos.example.net/photos", parameters);
    EXPECT_EQ(base, published);
    EXPECT_EQ(OAuthVerifier::signature(base, "kd94hf93k423kf44", "pfsferu6ol9j7j98"),
        fields.value("oauth_signature"));

    // And accepts this client's own header for the request.
    const QByteArray header = oauth.authorizationHeader(photos, ShareBase::GET, "137131202", "chapoH");
    EXPECT_EQ(verifiedSignature(header, photos, "GET", "kd94hf93k423kf44", "pfsferu6ol9j7j98"),
        OAuthVerifier::headerFields(header).value("oauth_signature"));
}

TEST(OAuthSigning, EntriesSortAsWholeStringsAndTheBaseAddressDropsItsPort)
{
    const TwitterOAuth oauth({QStringLiteral("ck"), QStringLiteral("cs"), QStringLiteral("tok"),
        QStringLiteral("ts"), QStringLiteral("ver")});
    QUrl url(QStringLiteral("https://api.example.invalid:8443/1.1/statuses/update.json"));
    // The status holds "&", "=", "+", "#", "%" and "é", already encoded. In the base string their
    // percent signs are encoded again: %26 becomes %2526, and the two bytes of "é" become
    // %25C3%25A9. The query names status first, yet media_ids leads the sorted result.
    url.setQuery(QStringLiteral("status=a%26b%3Dc%2Bd%23e%25f%C3%A9&media_ids=42"));
    const QByteArray base = oauth.generateSignatureBase(url, ShareBase::POST, "100", "n0");
    EXPECT_EQ(base,
        QByteArray("POST&https%3A%2F%2Fapi.example.invalid%2F1.1%2Fstatuses%2Fupdate.json&media_ids%3D42%26"
                   "oauth_consumer_key%3Dck%26oauth_nonce%3Dn0%26oauth_signature_method%3DHMAC-SHA1%26"
                   "oauth_timestamp%3D100%26oauth_token%3Dtok%26oauth_verifier%3Dver%26oauth_version%3D1.0%26"
                   "status%3Da%2526b%253Dc%252Bd%2523e%2525f%25C3%25A9"));
    const QByteArray header = oauth.authorizationHeader(url, ShareBase::POST, "100", "n0");
    EXPECT_TRUE(header.endsWith(",oauth_token=\"tok\",oauth_verifier=\"ver\",oauth_version=\"1.0\""));
    EXPECT_EQ(verifiedSignature(header, url, "POST", "cs", "ts"),
        OAuthVerifier::headerFields(header).value("oauth_signature"));

    // Without a token secret the key ends in "&"; without a token the header
    // names none, and never a callback.
    const TwitterOAuth fresh({QStringLiteral("ck"), QStringLiteral("c&s"), QString(), QString(), QString()});
    // The "&" inside the consumer secret is encoded as %26, so the bare "&" at the end can only be
    // the separator before the empty token secret.
    EXPECT_EQ(fresh.getSigningKey(), QStringLiteral("c%26s&"));
    const QByteArray first = fresh.authorizationHeader(
        QUrl(QStringLiteral("https://h/oauth/request_token")), ShareBase::GET, "1", "n");
    // A substring search, so it would also catch a longer field name that starts with oauth_token.
    EXPECT_FALSE(first.contains("oauth_token")) << first.constData();
    EXPECT_FALSE(first.contains("oauth_callback"));
    EXPECT_FALSE(first.contains("oauth_verifier"));
}

TEST(OAuthSigning, KeyValueRepliesParseOrFailAtTheFirstBadPiece)
{
    // params is what the map must hold afterwards, also when parsing fails: pairs read before the
    // bad piece stay in it.
    struct Row {
        const char* reply;
        bool parses;
        QMap<QString, QString> params;
    };
    // An empty reply has no pieces and so parses. In "a=1&&a=2&" the empty pieces are skipped and
    // the second a replaces the first. "%41+b" stays undecoded. "a=1&broken&c=3" stops at
    // "broken", so a is kept and c is not reached. "a=1=2" splits into three parts and fails.
    const Row rows[] = {
        {"", true, {}},
        {"oauth_token=a&oauth_token_secret=b&oauth_callback_confirmed=true", true,
            {{"oauth_token", "a"}, {"oauth_token_secret", "b"}, {"oauth_callback_confirmed", "true"}}},
        {"a=1&&a=2&", true, {{"a", "2"}}},
        {"a=%41+b", true, {{"a", "%41+b"}}},
        {"a=1&broken&c=3", false, {{"a", "1"}}},
        {"a=1=2", false, {}},
        {"{\"errors\":[]}", false, {}},
    };
    for (const Row& row : rows) {
        // A new map for each row keeps the pairs of one reply out of the next comparison.
        QMap<QString, QString> params;
        EXPECT_EQ(TwitterOAuth::parseReply(QString::fromLatin1(row.reply), params), row.parses) << row.reply;
        EXPECT_EQ(params, row.params) << row.reply;
    }
}

} // namespace
