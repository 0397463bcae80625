#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

// The service's addresses. Each host is a machine setting of the share
// extensions holding an authority, a host name with an optional ":port":
// the API host (calls and uploads), the authorisation host, the web host
// (pages, the approval page, links to photos) and the login portal host.
// Pages are recognised by their parsed https host and port, never by a
// piece of their address text.
class FlickrHosts {
public:
    // Reads the settings as they are now.
    FlickrHosts();

    QUrl apiEnd() const;
    QUrl authEnd() const;
    QUrl uploadEnd() const;
    // The link to an uploaded photo is this followed by its id.
    QString photoLink() const;
    // The web host's name, without scheme, port and path.
    QString webHostName() const;

    bool isPortalPage(const QUrl& url, const QString& path) const;
    bool isWebPage(const QUrl& url, const QString& path) const;
    // Sites whose pages the login browser shows itself (the sign-in
    // services the portal offers): setting "ShareFlickrBrowserHosts", a list of
    // authorities separated by blanks or commas.
    bool opensInLoginBrowser(const QUrl& url) const;

    // An https address whose host and port are exactly those of `authority`
    // (port 443 when it names none).
    static bool matches(const QUrl& url, const QString& authority);

    static const QString kApiHostKey;
    static const QString kAuthHostKey;
    static const QString kWebHostKey;
    static const QString kLoginHostKey;
    static const QString kBrowserHostsKey;

private:
    QString m_api;
    QString m_auth;
    QString m_web;
    QString m_login;
    QStringList m_browser;
};
