#pragma once

#include "sharebase/ShareBase.h"
#include "twitter/TwitterOAuth.h"

#include <QMap>
#include <QPointer>
#include <QString>
#include <QUrl>

class QJsonObject;
class QNetworkReply;

// The share window of the Twitter extension: the OAuth 1.0a login (request
// token, authorisation in the login browser, access token), then the scan
// uploaded as media and a status posted with it. Each reply is handled as
// the answer to the one request the window waits for; a reply to anything
// else is dropped.
class ShareTwitter : public ShareBase {
    Q_OBJECT

public:
    explicit ShareTwitter(QWidget* parent);
    ~ShareTwitter() override;

    QString getApplicationId() const { return QStringLiteral("twitter"); }
    QString getApplicationName() const { return tr("Twitter"); }

    QByteArray generateAuthorizationHeader(const QUrl& url, ShareBase::HttpMethod method);
    QByteArray generateSignatureBase(const QUrl& url, ShareBase::HttpMethod method,
        const QByteArray& timestamp, const QByteArray& nonce) const;
    QString getSigningKey() const;
    bool parseReply(const QString& reply, QMap<QString, QString>& params) const;
    // The time server's clock (machine setting "timeServer"), else the local one.
    QString getRequestTimestamp() const;

    // How many logins one share makes before it gives up: the first and one
    // retry.
    static constexpr int kLoginAttempts = 2;

protected:
    void onHandleLoginScreen() override;
    void onHandlePostScreen() override;
    void onHandleUpload() override;
    void onHandleViewScreen() override { }
    void onHandleHttpPostReply(QString reply) override;
    const QString& serviceUrl() const override;
    void onDeleteLoginInfo() override;
    void onSaveLoginInfo() override;
    int maxImageBytes() const override { return 1048576; }
    int maxTextLength() const override { return 140; }
    void keyPressEvent(QKeyEvent* event) override;

protected slots:
    void webViewUrlChanged(const QUrl& url) override;

private:
    // The request whose answer the window waits for.
    enum class Awaiting { Nothing, RequestToken, Authorization, AccessToken, Upload, Status };

    void requestFrob();
    void requestTokenVerifier();
    void requestAccessToken();
    void postLinkToTwitter(const QString& mediaId);

    TwitterOAuth oauth() const;
    void sendSignedGet(const QUrl& url, Awaiting awaiting);
    void requestAnswered(QNetworkReply* reply);
    bool isAwaited(QNetworkReply* reply) const;
    void handleAnswer(Awaiting answered, const QString& text);
    void requestTokenReceived(const QMap<QString, QString>& params);
    void accessTokenReceived(const QMap<QString, QString>& params);
    void uploadAnswered(const QJsonObject& object);
    void statusAnswered(const QJsonObject& object);
    void callbackReceived(const QUrl& url);
    void leftTheService(const QUrl& url);
    void loginFailed(const QString& reason);
    void serviceRefused(const QString& serviceMessage);
    void showError(const QString& text);
    void showAccount();

    QString m_oauthToken;
    QString m_oauthTokenSecret;
    QString m_oauthVerifier;
    QString m_screenName;

    bool m_loggedIn = false;
    int m_loginAttempts = 0;
    Awaiting m_awaiting = Awaiting::Nothing;
    QPointer<QNetworkReply> m_awaitedReply;
    // The body of the reply being finished, handed over by ShareBase just
    // before the reply itself reaches requestAnswered.
    QString m_answerText;
    bool m_answerArrived = false;
    bool m_watchingReplies = false;
};
