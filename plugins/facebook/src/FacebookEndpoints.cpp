/*
 * Builds the addresses of the login, the account name, the photo post and the photo page, and
 * judges whether an address is one of the login's. The constructor reads hosts and port from the
 * machine settings; base() turns a host into the root address the builders extend, so one port
 * setting moves them all. authorize() sends the address of redirect(), and callers compare against
 * the same one with samePage().
 */
#include "facebook/FacebookEndpoints.h"

#include "sharebase/ShareStore.h"

#include <QUrlQuery>

namespace {

const QString kApiVersion = QStringLiteral("v2.2/");
constexpr int kHttpsPort = 443;

QString setting(const QString& key, const QString& fallback)
{
    const QString value = ShareStore::openMachine()->value(key).toString().trimmed();
    return value.isEmpty() ? fallback : value;
}

} // namespace

const QString FacebookEndpoints::kDefaultWebHost = QStringLiteral("www.facebook.com");
const QString FacebookEndpoints::kDefaultGraphHost = QStringLiteral("graph.facebook.com");

FacebookEndpoints::FacebookEndpoints()
    : m_webHost(setting(QStringLiteral("ShareFacebookHost"), kDefaultWebHost).toLower())
    , m_graphHost(setting(QStringLiteral("ShareFacebookGraphHost"), kDefaultGraphHost).toLower())
{
    bool ok = false;
    // An unset port reads as empty text, which toInt rejects, so 443 stands; "0", "65536" and
    // "abc" end the same way, while "8443" is taken.
    const int port = setting(QStringLiteral("ShareFacebookHttpsPort"), QString()).toInt(&ok);
    m_port = ok && port > 0 && port < 65536 ? port : kHttpsPort;
    m_loginHosts << m_graphHost << m_webHost;
    const QStringList extra
        = ShareStore::openMachine()->value(QStringLiteral("ShareFacebookLoginHosts")).toStringList();
    for (const QString& host : extra)
        if (!host.trimmed().isEmpty() && !m_loginHosts.contains(host.trimmed().toLower()))
            m_loginHosts << host.trimmed().toLower();
}

QString FacebookEndpoints::base(const QString& host) const
{
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(host);
    if (m_port != kHttpsPort)
        url.setPort(m_port);
    url.setPath(QStringLiteral("/"));
    return url.toString();
}

QUrl FacebookEndpoints::redirect() const
{
    return QUrl(base(m_webHost) + QStringLiteral("connect/login_success.html"));
}

// One arg() call with three values fills the places in a single pass, so an encoded client id such
// as "a%20b" is not itself searched for places.
QUrl FacebookEndpoints::authorize(const QString& clientId, const QString& state) const
{
    // The redirect address goes into the query as it is, as the service
    // expects it; the state comes back with the result.
    const QString text = base(m_graphHost) + kApiVersion
        + QStringLiteral("oauth/authorize?client_id=%0&redirect_uri=%1&scope=publish_actions&type=user_agent"
                         "&display=popup&state=%2")
              .arg(QString::fromLatin1(QUrl::toPercentEncoding(clientId)), redirect().toString(), state);
    return QUrl(text, QUrl::TolerantMode);
}

QUrl FacebookEndpoints::accountName(const QString& token) const
{
    QUrl url(base(m_graphHost) + kApiVersion + QStringLiteral("me"));
    QUrlQuery query;
    // Encoded by hand because QUrlQuery leaves a "+" as it is, which a server may read as a space.
    query.addQueryItem(QStringLiteral("access_token"), QString::fromLatin1(QUrl::toPercentEncoding(token)));
    url.setQuery(query);
    return url;
}

QUrl FacebookEndpoints::photos() const
{
    return QUrl(base(m_graphHost) + kApiVersion + QStringLiteral("photos/"));
}

QString FacebookEndpoints::photoPage(const QString& id) const
{
    return base(m_webHost) + QStringLiteral("photo.php?fbid=")
        + QString::fromLatin1(QUrl::toPercentEncoding(id));
}

bool FacebookEndpoints::isLoginPage(const QUrl& url) const
{
    return url.scheme() == QLatin1String("https") && url.port(kHttpsPort) == m_port
        && m_loginHosts.contains(url.host(QUrl::FullyDecoded).toLower());
}

bool FacebookEndpoints::samePage(const QUrl& a, const QUrl& b)
{
    return a.scheme() == b.scheme() && a.host().compare(b.host(), Qt::CaseInsensitive) == 0
        && a.port(kHttpsPort) == b.port(kHttpsPort) && a.path() == b.path();
}
