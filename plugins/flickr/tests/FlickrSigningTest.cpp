// The signatures of the service's calls against digests made by another
// MD5 tool over the strings the service documents.

#include "flickr/FlickrSigning.h"
#include "FlickrFixture.h"

#include <gtest/gtest.h>

namespace {

using flickrfixture::kKey;
using flickrfixture::kSecret;
using Params = QMap<QString, QString>;

// Sample values that go into the digests below; changing one character here changes the digests of
// the rows that use it.
const QString kFrob = QStringLiteral("72157-frob-1");
const QString kToken = QStringLiteral("72157-token-1");

// The rows mirror the parameter sets the window sends. They are listed unsorted in places, because
// the map has to bring them into order. The token row carries an old api_sig that must not enter
// the digest, the blank title must be signed with its three spaces, and the last message shows
// that text is hashed as UTF-8.
TEST(FlickrSigning, EveryCallIsSignedOverTheSecretAndItsSortedParametersWithoutTheSignature)
{
    const struct {
        const char* call;
        Params params;
        const char* digest;
    } table[] = {
        {"new ticket", {{"method", "flickr.auth.getFrob"}, {"api_key", kKey}},
            "0ea19933aa34b5c94208d1149a1b4c1a"},
        {"authorisation page", {{"api_key", kKey}, {"perms", "write"}, {"frob", kFrob}},
            "30dbc4b49fbbd9e16288736bd3b0eb07"},
        {"token",
            {{"api_key", kKey}, {"method", "flickr.auth.getToken"}, {"frob", kFrob}, {"api_sig", "stale"}},
            "960ea3e6f00ced2a03f7b1919ad98db5"},
        {"account", {{"api_key", kKey}, {"auth_token", kToken}, {"method", "flickr.auth.checkToken"}},
            "fb373366db2a6b8786fc68c7eb3a4d2e"},
        {"upload without title and message", {{"api_key", kKey}, {"auth_token", kToken}},
            "130c15b6046db86d0a27d2172f0248ac"},
        {"upload with a message only",
            {{"api_key", kKey}, {"auth_token", kToken}, {"description", "Page one"}},
            "a81aac5e46d63abedf8179045f841e15"},
        {"upload with a blank title and a message beyond ASCII",
            {{"title", "   "}, {"api_key", kKey}, {"auth_token", kToken},
                {"description", QStringLiteral("Grüße aus Köln")}},
            "fd7bf249d97e0d011b96b0bba3f61da5"},
    };
    // Goes through signature(), so joining and hashing are tested together; the test below checks
    // the joined text alone.
    for (const auto& row : table)
        EXPECT_EQ(FlickrSigning::signature(kSecret, row.params), QLatin1String(row.digest)) << row.call;
}

// Traced: "S", then api_key with "k", api_sig skipped, frob with "f", method with "m". No
// separator stands between names and values.
TEST(FlickrSigning, TheSigningStringRunsNamesAndValuesTogetherAfterTheSecret)
{
    EXPECT_EQ(FlickrSigning::signingString(
                  QStringLiteral("S"), {{"method", "m"}, {"api_key", "k"}, {"api_sig", "x"}, {"frob", "f"}}),
        QStringLiteral("Sapi_keykfrobfmethodm"));
}

} // namespace
