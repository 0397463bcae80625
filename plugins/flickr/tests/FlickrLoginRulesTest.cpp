// What the login watch relies on: the portal's marker cookies and the
// addresses of the service's pages.

#include "flickr/FlickrHosts.h"
#include "flickr/NetworkCookieJar.h"
#include "settings/TemporarySettingsFolders.h"
#include "sharebase/ShareStore.h"

#include <gtest/gtest.h>

#include <QSettings>

namespace {

// Calls the static rule directly with made-up cookie lists, so neither a browser nor a service is
// needed. The rule asks for exactly three marked cookies: "BX" contains "B" and so raises the
// count in its row to four, which hides the page again.
TEST(LoginCookies, TheLoginPageIsRevealedWhenExactlyThreeCookiesCarryAMarker)
{
    const struct {
        QList<QByteArray> names;
        bool reveals;
    } table[] = {
        {{"fpc", "ywandp", "B"}, true},
        {{"fpc", "ywandp", "B", "lang", "T"}, true}, // names without a marker do not count
        {{"Bfpc", "xywandp", "B"}, true}, // several markers in one name count once
        {{"fpc", "ywandp"}, false},
        {{"fpc", "ywandp", "B", "BX"}, false}, // four is not three
        {{"FPC", "YWANDP", "b"}, false}, // the test is case-sensitive
        {{}, false},
    };
    for (const auto& row : table) {
        QList<QNetworkCookie> cookies;
        for (const QByteArray& name : row.names)
            cookies << QNetworkCookie(name, "1");
        // The joined names are printed on failure, since the rows carry no label of their own.
        EXPECT_EQ(NetworkCookieJar::revealsLoginPage(cookies), row.reveals)
            << QByteArrayList(row.names).join(',').constData();
    }
}

// The machine's settings, where the service's hosts may be set, in folders
// of the test's own: the tests run beside each other, each in a process of
// its own, and one test's hosts must not reach another.
class FlickrHostSettings : public ::testing::Test {
protected:
    // As a member of the fixture it is in place before the test body opens the machine settings
    // and is removed after the body has ended.
    platform::settings::TemporarySettingsFolders folders;
};

// Puts the same three questions to each address, so a row also proves that an address accepted as
// one kind of page is not taken for another. The rows vary one part at a time: scheme, port, a
// longer host beginning with the expected name, the expected name moved into path or query, and
// the final slash of the approval path.
TEST_F(FlickrHostSettings, PagesAreKnownByTheirParsedHttpsHostAndPortOnly)
{
    const struct {
        const char* url;
        bool portalValidation;
        bool approval;
        bool inBrowser;
    } table[] = {
        {"https://login.example.test/config/validate", true, false, false},
        {"https://login.example.test:443/config/validate?x=1", true, false, false},
        {"http://login.example.test/config/validate", false, false, false},
        {"https://login.example.test.evil.test/config/validate", false, false, false},
        {"https://evil.test/login.example.test/config/validate", false, false, false},
        {"https://login.example.test:8443/config/validate", false, false, false},
        {"https://www.example.test/services/auth/", false, true, false},
        {"https://www.example.test/services/auth", false, false, false},
        {"https://www.example.test.evil.test/services/auth/", false, false, false},
        {"https://accounts.partner.test/signin", false, false, true},
        {"https://accounts.partner.test:8443/signin", false, false, false},
        {"https://sso.partner.test:8443/", false, false, true},
        {"http://accounts.partner.test/signin", false, false, false},
        {"https://accounts.partner.test.evil.test/", false, false, false},
        {"https://evil.test/?next=accounts.partner.test", false, false, false},
    };
    {
        // The inner block destroys this settings object, which writes its values out, before
        // FlickrHosts opens the store for itself.
        const std::unique_ptr<QSettings> machine = ShareStore::openMachine();
        machine->setValue(FlickrHosts::kLoginHostKey, QStringLiteral("login.example.test"));
        machine->setValue(FlickrHosts::kWebHostKey, QStringLiteral("www.example.test"));
        // One entry has no port and so means 443, the other names 8443. That is why port 8443 is
        // refused for accounts.partner.test and accepted for sso.partner.test. The comma followed
        // by a blank also exercises the splitting of the list.
        machine->setValue(
            FlickrHosts::kBrowserHostsKey, QStringLiteral("accounts.partner.test, sso.partner.test:8443"));
    }
    // Made after the settings are written, because the hosts are read only in the constructor.
    const FlickrHosts hosts;
    for (const auto& row : table) {
        const QUrl url(QLatin1String(row.url));
        EXPECT_EQ(hosts.isPortalPage(url, QStringLiteral("/config/validate")), row.portalValidation)
            << row.url;
        EXPECT_EQ(hosts.isWebPage(url, QStringLiteral("/services/auth/")), row.approval) << row.url;
        EXPECT_EQ(hosts.opensInLoginBrowser(url), row.inBrowser) << row.url;
    }
    EXPECT_EQ(hosts.webHostName(), QStringLiteral("www.example.test"));
    EXPECT_EQ(hosts.photoLink(), QStringLiteral("https://www.example.test/photos/me/?ids="));
}

// The temporary folders hold no host settings here, so each address comes from the fallback given
// in the FlickrHosts constructor. API and upload share one host; the approval page and the photo
// link use the other.
TEST_F(FlickrHostSettings, TheServiceAddressesDefaultToTheServicesOwnHosts)
{
    const FlickrHosts hosts;
    EXPECT_EQ(hosts.apiEnd(), QUrl(QStringLiteral("https://api.flickr.com/services/rest/")));
    EXPECT_EQ(hosts.uploadEnd(), QUrl(QStringLiteral("https://api.flickr.com/services/upload/")));
    EXPECT_EQ(hosts.authEnd(), QUrl(QStringLiteral("https://www.flickr.com/services/auth/")));
    EXPECT_EQ(hosts.photoLink(), QStringLiteral("https://www.flickr.com/photos/me/?ids="));
}

} // namespace
