#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

class QNetworkReply;

// Where the Facebook window goes: the Graph API and the web site, both over
// HTTPS, each a machine setting of the share extensions ("ShareFacebookHost"
// for the web site, the host ShareBase's reachability check also uses;
// "ShareFacebookGraphHost"; "ShareFacebookHttpsPort" for both, 443 unless
// set; "ShareFacebookLoginHosts", further hosts the login pages may come
// from). Read once when the window is made.
class FacebookEndpoints {
public:
    static const QString kDefaultWebHost;
    static const QString kDefaultGraphHost;

    FacebookEndpoints();

    const QString& webHost() const { return m_webHost; }
    const QString& graphHost() const { return m_graphHost; }
    int port() const { return m_port; }
    // The hosts whose pages the login browser shows, lower case: the Graph
    // API's, the web site's and those of the setting.
    const QStringList& loginHosts() const { return m_loginHosts; }

    // The OAuth 2 user-agent login for the client id, ending at the
    // redirect page with `state`.
    QUrl authorize(const QString& clientId, const QString& state) const;
    // "https://<web host>/connect/login_success.html".
    QUrl redirect() const;
    // The account of the token ("me").
    QUrl accountName(const QString& token) const;
    // The photos edge the scan is posted to.
    QUrl photos() const;
    // The page of a posted photo.
    QString photoPage(const QString& id) const;

    // Whether the address lies on one of the login hosts, over HTTPS.
    bool isLoginPage(const QUrl& url) const;
    // Scheme, host, port and path equal (query and fragment aside).
    static bool samePage(const QUrl& a, const QUrl& b);

private:
    QString base(const QString& host) const;

    QString m_webHost;
    QString m_graphHost;
    int m_port = 443;
    QStringList m_loginHosts;
};
