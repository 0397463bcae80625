#pragma once

#include <QString>

// The names of the OAuth fields, reply keys and form fields the Twitter
// window sends and reads.
namespace Twitter {

extern const QString g_oauthConsumerKeyTxt;
extern const QString g_oauthNonceTxt;
extern const QString g_signatureTxt;
extern const QString g_oauthSigMethodTxt;
extern const QString g_oauthSigMethod;
extern const QString g_oauthTimestamp;
extern const QString g_oauthTokenTxt;
extern const QString g_oauthTokenSecretTxt;
extern const QString g_oauthVerifierTxt;
extern const QString g_oauthCallbackConfirmedTxt;
extern const QString g_oauthVersionTxt;
extern const QString g_oauthVersion;
extern const QString g_userIdTxt;
extern const QString g_screenNameTxt;
extern const QString g_authHeader;
extern const QString g_statusKey;
extern const QString g_mediaDataTxt;
extern const QString g_mediaIdsTxt;
extern const QString g_apiRequestAdr;
extern const QString g_apiAuthorizeAdr;
extern const QString g_apiAccessAdr;

} // namespace Twitter
