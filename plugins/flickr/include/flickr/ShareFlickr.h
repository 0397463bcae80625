#pragma once

#include "flickr/FlickrHosts.h"
#include "sharebase/ShareBase.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

class PageNetworkManager;
class NetworkCookieJar;
class QNetworkReply;

// The Flickr share window. Its login asks the service for a ticket (the
// "frob"), lets the user sign in and approve the program on the service's
// pages in the login browser, trades the approved ticket for a token and
// learns the account's name; the post step uploads the scan as a photo.
// Every call is signed (FlickrSigning). Each reply is read as the answer to
// the call that sent it; replies to calls the window no longer waits for
// are dropped.
class ShareFlickr : public ShareBase {
    Q_OBJECT

public:
    explicit ShareFlickr(QWidget* parent);
    ~ShareFlickr() override;

    virtual QString getApplicationId() const;
    virtual QString getApplicationName() const;

    // How often the account behind a token is asked for before the window
    // gives up: once, and one retry.
    static constexpr int kAccountAsks = 2;

protected:
    void onHandleLoginScreen() override;
    void onHandlePostScreen() override;
    void onHandleUpload() override;
    void onHandleViewScreen() override;
    void onHandleHttpPostReply(QString reply) override;
    const QString& serviceUrl() const override { return m_webHostName; }
    void deleteLoginInfo() override;
    void onDeleteLoginInfo() override;
    void onSaveLoginInfo() override;
    int maxImageBytes() const override { return 0x100000; }
    void keyPressEvent(QKeyEvent* event) override;

    void webViewUrlChanged(const QUrl& url) override;
    void linkClickedInWebView(const QUrl& url) override;
    void webViewLoadFinished(bool ok) override;
    void webViewLoadProgress(int inProgress) override;

private slots:
    void webViewRequestFinished(QNetworkReply* reply);

private:
    enum class Call { Frob, Token, Account };
    using Query = QList<QPair<QString, QString>>;

    QString getMd5(const QString& s) const;
    void requestFrob();
    void requestAuth(const QString& frob);
    void requestToken();
    void requestAccount();
    // Sends a signed GET to the REST endpoint with the items in this order.
    void sendCall(Call call, const Query& items);
    QUrl signedUrl(QUrl url, const Query& items) const;
    void installCookieJar();
    bool signedIn() const { return !m_token.isEmpty() && !m_userName.isEmpty(); }
    void failShare(const QString& message);

    QString m_token;
    QString m_frob;
    QString m_userName;
    bool m_loginPageShown = false;

    FlickrHosts m_hosts;
    QString m_webHostName;
    PageNetworkManager* m_browserNetwork;
    NetworkCookieJar* m_cookieJar = nullptr;
    QHash<QNetworkReply*, Call> m_pending;
    int m_accountAsks = 0;
    bool m_tokenAsked = false;
    bool m_pageLoading = false;
    bool m_reloadWhenLoaded = false;
};
