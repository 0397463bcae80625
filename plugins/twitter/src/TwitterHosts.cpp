/*
 * Builds the addresses the Twitter window talks to and decides which pages belong to them. The
 * settings are looked up at each call, and the page checks use the same lookups as the requests,
 * so both follow one configuration.
 */
#include "twitter/TwitterHosts.h"

#include "sharebase/ShareStore.h"

namespace {

QString setting(const char* key, const char* fallback)
{
    const QString value = ShareStore::openMachine()->value(QLatin1String(key)).toString().trimmed();
    // A value of blanks only is trimmed to nothing and counts as unset.
    return value.isEmpty() ? QLatin1String(fallback) : value;
}

QUrl overHttps(const QString& host)
{
    return QUrl(QStringLiteral("https://") + host);
}

bool sameOrigin(const QUrl& a, const QUrl& b)
{
    return a.isValid() && b.isValid() && !a.host().isEmpty() && a.scheme() == b.scheme()
        && a.host() == b.host() && a.port(443) == b.port(443);
}

} // namespace

namespace TwitterHosts {

QString apiEndPoint()
{
    return QStringLiteral("https://") + setting("ShareTwitterApiHost", "api.twitter.com");
}

QUrl uploadEndPoint()
{
    return QUrl(QStringLiteral("https://") + setting("ShareTwitterUploadHost", "upload.twitter.com")
        + QStringLiteral("/1.1/media/upload.json"));
}

QUrl statusUpdateAddress()
{
    return QUrl(apiEndPoint() + QStringLiteral("/1.1/statuses/update.json"));
}

QUrl callbackAddress()
{
    return QUrl(setting("ShareTwitterCallback", "https://twitter.com/quillpad/oauth-callback"));
}

const QString& webHost()
{
    static const QString host = QStringLiteral("twitter.com");
    return host;
}

bool isCallback(const QUrl& url)
{
    const QUrl callback = callbackAddress();
    // The query is not compared, since it carries the answer and differs each time.
    return sameOrigin(url, callback) && url.path() == callback.path();
}

bool isAllowedLoginPage(const QUrl& url, const QString& webHostSetting)
{
    // Tested separately, because a callback configured with http would otherwise let http pages
    // match it.
    if (url.scheme() != QLatin1String("https"))
        return false;
    for (const QUrl& allowed : {QUrl(apiEndPoint()), overHttps(webHostSetting), callbackAddress()})
        if (sameOrigin(url, allowed))
            return true;
    return false;
}

} // namespace TwitterHosts
