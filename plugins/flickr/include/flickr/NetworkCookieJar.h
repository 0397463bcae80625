#pragma once

#include <QList>
#include <QNetworkCookie>
#include <QNetworkCookieJar>

// The login browser's cookie jar, with its full list open to the login
// watch. Cookies live in memory only: every share window starts without.
class NetworkCookieJar : public QNetworkCookieJar {
    Q_OBJECT

public:
    using QNetworkCookieJar::QNetworkCookieJar;

    QList<QNetworkCookie> allCookies() const { return QNetworkCookieJar::allCookies(); }

    // The login portal has set up its sign-in page once exactly three cookies
    // carry one of its markers "fpc", "ywandp" or "B" in their names (a
    // case-sensitive substring; a cookie counts once).
    static int loginMarkerCount(const QList<QNetworkCookie>& cookies);
    static bool revealsLoginPage(const QList<QNetworkCookie>& cookies)
    {
        return loginMarkerCount(cookies) == 3;
    }
};
