/*
 * Checks with a table how decideProxy turns a stored choice into a Qt proxy and a flag for using
 * the system's configuration.
 */
#include "shell/controller/ProxySettings.h"

#include <gtest/gtest.h>

namespace {

TEST(ProxySettings, TheChoiceGivesTheProxy)
{
    const struct {
        const char* what;
        // The first number selects the case: 0 gives no proxy, 1 the user's own and 2 the
        // system's. Any other, such as 7, falls back to no proxy.
        shell::ProxyChoice choice;
        QNetworkProxy::ProxyType type;
        QString host;
        // A port that does not fit in 16 bits is expected as 0: 70000 must not wrap round to 4464.
        quint16 port;
        QString user;
        bool system;
    } cases[] = {
        {"none, credentials ignored", {0, 3, "proxy.example", 8080, true, "u", "p"}, QNetworkProxy::NoProxy,
            "", 0, "", false},
        {"user's proxy without credentials", {1, 3, "proxy.example", 8080, false, "u", "p"},
            QNetworkProxy::HttpProxy, "proxy.example", 8080, "", false},
        {"user's proxy with credentials", {1, 1, "socks.example", 1080, true, "u", "p"},
            QNetworkProxy::Socks5Proxy, "socks.example", 1080, "u", false},
        {"unknown protocol and port", {1, 42, "proxy.example", 70000, false, "", ""},
            QNetworkProxy::HttpProxy, "proxy.example", 0, "", false},
        {"the system's", {2, 3, "ignored", 1, true, "u", "p"}, QNetworkProxy::DefaultProxy, "", 0, "", true},
        {"unknown type", {7, 3, "ignored", 1, false, "", ""}, QNetworkProxy::NoProxy, "", 0, "", false},
    };
    // EXPECT lets the remaining rows run after a mismatch, and the row's text names the one that
    // failed.
    for (const auto& c : cases) {
        const shell::ProxyDecision decision = shell::decideProxy(c.choice);
        EXPECT_EQ(decision.proxy.type(), c.type) << c.what;
        EXPECT_EQ(decision.proxy.hostName(), c.host) << c.what;
        EXPECT_EQ(decision.proxy.port(), c.port) << c.what;
        EXPECT_EQ(decision.proxy.user(), c.user) << c.what;
        EXPECT_EQ(decision.useSystemConfiguration, c.system) << c.what;
    }
}

} // namespace
