/*
 * Counts cookies by name, case-sensitively; a cookie counts once however many markers it holds.
 */
#include "flickr/NetworkCookieJar.h"

int NetworkCookieJar::loginMarkerCount(const QList<QNetworkCookie>& cookies)
{
    int count = 0;
    for (const QNetworkCookie& cookie : cookies) {
        const QByteArray& name = cookie.name();
        if (name.contains("fpc") || name.contains("ywandp") || name.contains("B"))
            ++count;
    }
    return count;
}
