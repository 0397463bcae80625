/*
 * Keeps the protocol's field names and paths in one place, so that signing, sending and reading
 * use the same spelling. The signature base and the Authorization header both take their names
 * from here, and a difference between them would spoil the signature.
 */
#include "twitter/TwitterNames.h"

namespace Twitter {

const QString g_oauthConsumerKeyTxt = QStringLiteral("oauth_consumer_key");
const QString g_oauthNonceTxt = QStringLiteral("oauth_nonce");
const QString g_signatureTxt = QStringLiteral("oauth_signature");
const QString g_oauthSigMethodTxt = QStringLiteral("oauth_signature_method");
// Has to name the algorithm that TwitterOAuth really computes, as it is signed and sent.
const QString g_oauthSigMethod = QStringLiteral("HMAC-SHA1");
const QString g_oauthTimestamp = QStringLiteral("oauth_timestamp");
const QString g_oauthTokenTxt = QStringLiteral("oauth_token");
const QString g_oauthTokenSecretTxt = QStringLiteral("oauth_token_secret");
const QString g_oauthVerifierTxt = QStringLiteral("oauth_verifier");
const QString g_oauthCallbackConfirmedTxt = QStringLiteral("oauth_callback_confirmed");
const QString g_oauthVersionTxt = QStringLiteral("oauth_version");
const QString g_oauthVersion = QStringLiteral("1.0");
const QString g_userIdTxt = QStringLiteral("user_id");
const QString g_screenNameTxt = QStringLiteral("screen_name");
const QString g_authHeader = QStringLiteral("Authorization");
const QString g_statusKey = QStringLiteral("status");
const QString g_mediaDataTxt = QStringLiteral("media");
const QString g_mediaIdsTxt = QStringLiteral("media_ids");
// The paths are appended to the API host as they are, so each needs its leading slash.
const QString g_apiRequestAdr = QStringLiteral("/oauth/request_token");
const QString g_apiAuthorizeAdr = QStringLiteral("/oauth/authorize");
const QString g_apiAccessAdr = QStringLiteral("/oauth/access_token");

} // namespace Twitter
