/*
 * Works out the service's addresses from machine settings, with built-in hosts for those not set,
 * and decides whether a page address belongs to one of them. The constructor reads the settings
 * once, and the other methods build or compare URLs from what it kept.
 */
#include "flickr/FlickrHosts.h"

#include "sharebase/ShareStore.h"

#include <QRegularExpression>

const QString FlickrHosts::kApiHostKey = QStringLiteral("ShareFlickrApiHost");
const QString FlickrHosts::kAuthHostKey = QStringLiteral("ShareFlickrAuthHost");
const QString FlickrHosts::kWebHostKey = QStringLiteral("ShareFlickrWebHost");
const QString FlickrHosts::kLoginHostKey = QStringLiteral("ShareFlickrLoginHost");
const QString FlickrHosts::kBrowserHostsKey = QStringLiteral("ShareFlickrBrowserHosts");

namespace {

// A missing, empty or blank value gives the fallback, so a setting of only spaces cannot produce
// an address without a host.
QString setting(QSettings& store, const QString& key, const char* fallback)
{
    const QString value = store.value(key).toString().trimmed();
    return value.isEmpty() ? QString::fromLatin1(fallback) : value;
}

QUrl endpoint(const QString& authority, const char* path)
{
    return QUrl(QStringLiteral("https://") + authority + QLatin1String(path));
}

} // namespace

FlickrHosts::FlickrHosts()
{
    const std::unique_ptr<QSettings> store = ShareStore::openMachine();
    m_api = setting(*store, kApiHostKey, "api.flickr.com");
    m_auth = setting(*store, kAuthHostKey, "www.flickr.com");
    m_web = setting(*store, kWebHostKey, "www.flickr.com");
    m_login = setting(*store, kLoginHostKey, "login.flickr.com");
    // Blanks and commas both separate hosts, and empty pieces are dropped: "a.test, b.test:8443"
    // gives two entries.
    m_browser = setting(*store, kBrowserHostsKey, "accounts.google.com www.facebook.com")
                    .split(QRegularExpression(QStringLiteral("[\\s,]+")), Qt::SkipEmptyParts);
}

QUrl FlickrHosts::apiEnd() const
{
    return endpoint(m_api, "/services/rest/");
}

QUrl FlickrHosts::authEnd() const
{
    return endpoint(m_auth, "/services/auth/");
}

QUrl FlickrHosts::uploadEnd() const
{
    return endpoint(m_api, "/services/upload/");
}

QString FlickrHosts::photoLink() const
{
    return QStringLiteral("https://") + m_web + QStringLiteral("/photos/me/?ids=");
}

QString FlickrHosts::webHostName() const
{
    return endpoint(m_web, "/").host();
}

// Compares parsed parts, not text, so a host that merely begins with the expected name does not
// match. A missing port counts as 443 on both sides.
bool FlickrHosts::matches(const QUrl& url, const QString& authority)
{
    const QUrl expected = endpoint(authority, "/");
    return url.scheme() == QLatin1String("https") && expected.isValid() && !expected.host().isEmpty()
        && url.host(QUrl::FullyDecoded) == expected.host(QUrl::FullyDecoded)
        && url.port(443) == expected.port(443);
}

bool FlickrHosts::isPortalPage(const QUrl& url, const QString& path) const
{
    return matches(url, m_login) && url.path(QUrl::FullyDecoded) == path;
}

bool FlickrHosts::isWebPage(const QUrl& url, const QString& path) const
{
    return matches(url, m_web) && url.path(QUrl::FullyDecoded) == path;
}

bool FlickrHosts::opensInLoginBrowser(const QUrl& url) const
{
    for (const QString& authority : m_browser)
        if (matches(url, authority))
            return true;
    return false;
}
