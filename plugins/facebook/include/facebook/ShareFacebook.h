#pragma once

#include "facebook/FacebookEndpoints.h"
#include "facebook/FacebookReply.h"
#include "sharebase/ShareBase.h"

#include <QString>

class LoginPageGate;
class QNetworkReply;

// The share window of Facebook: a browser login by the OAuth 2 user-agent
// flow that ends at the web site's redirect page with the access token,
// the account's name from the Graph API, and the scan posted with the
// user's message to the photos edge.
//
// Every reply is handled as the answer to the request it belongs to (the
// account's name or the photo post), whatever its text says, and only
// while that request is awaited; one request is out at a time. The login
// counts only on the configured redirect page, in the main frame, carrying
// the random state this window sent with the login.
class ShareFacebook : public ShareBase {
    Q_OBJECT

public:
    using Reply = FacebookReply::Reply;

    explicit ShareFacebook(QWidget* parent);
    ~ShareFacebook() override;

    virtual QString getApplicationId() const;
    virtual QString getApplicationName() const;

    const FacebookEndpoints& endpoints() const { return m_endpoints; }

protected:
    void onHandleLoginScreen() override;
    void onHandlePostScreen() override;
    void onHandleUpload() override;
    void onHandleViewScreen() override;
    void onHandleHttpPostReply(QString reply) override;
    const QString& serviceUrl() const override;
    void onDeleteLoginInfo() override;
    void onSaveLoginInfo() override;
    int maxImageBytes() const override { return 1048576; }

protected slots:
    void webViewUrlChanged(const QUrl& url) override;
    void webViewLoadFinished(bool ok) override;

private:
    enum class Request { None, AccountName, PhotoPost };

    void requestAuth();
    void requestAccountName();
    void parseReply(Reply& reply, QString& text) const;
    void processReply(const Reply& reply, Request answered);
    void requestAnswered(QNetworkReply* reply);
    Request requestOf(const QNetworkReply& reply) const;
    void showError(const QString& text);

    FacebookEndpoints m_endpoints;
    LoginPageGate* m_gate;
    QString m_token;
    QString m_accountName;
    // The state of the login in the browser; empty when none is pending.
    QString m_pendingState;
    Request m_awaiting = Request::None;
    // Asks for the account's name since the token came: one retry at most.
    int m_nameRequests = 0;
    QString m_replyText;
    bool m_replyArrived = false;
    bool m_watchingReplies = false;
};
