/*
 * Checks how FacebookRedirect::read judges an address the login browser has reached. A table pairs
 * each address with the outcome and token it must give, all read against the same redirect page
 * and the same pending state; a second test reads an address while no state is pending. The rows
 * that give a token match scheme, host, port, path and state, and differ in whether the state
 * stands in the query or after the #. Each row that gives NotOurs breaks at least one of these
 * conditions.
 */
#include "facebook/FacebookRedirect.h"

#include <gtest/gtest.h>

namespace {

const QUrl kRedirect(QStringLiteral("https://www.facebook.com/connect/login_success.html"));
const QString kState = QStringLiteral("4f9a0c2e71d3b85a");

struct RedirectCase {
    const char* what;
    const char* address;
    FacebookRedirect::Outcome outcome;
    // Empty in every row whose outcome is not Token.
    const char* token;
};

using O = FacebookRedirect;

// The token is expected decoded: "EAAB%2Bx9" in the address gives "EAAB+x9". A refusal is
// recognised narrowly: error_reason, error and a description worded with '+' give Refused, even
// with "#_=_" behind them, while the same refusal worded with "%20", or without the error item,
// gives OtherError. The state is judged before that, so a complete refusal carrying another state
// is NotOurs.
const RedirectCase kCases[] = {
    {"the token after # among other items",
        "https://www.facebook.com/connect/login_success.html#access_token=EAAB%2Bx9&expires_in=5183999&state="
        "4f9a0c2e71d3b85a",
        O::Token, "EAAB+x9"},
    {"the state in the query, the token after #",
        "https://www.facebook.com/connect/login_success.html?state=4f9a0c2e71d3b85a#access_token=T1",
        O::Token, "T1"},
    {"another state", "https://www.facebook.com/connect/login_success.html#access_token=T&state=0000",
        O::NotOurs, ""},
    {"no state", "https://www.facebook.com/connect/login_success.html#access_token=T", O::NotOurs, ""},
    {"two different states",
        "https://www.facebook.com/connect/"
        "login_success.html?state=4f9a0c2e71d3b85a#access_token=T&state=0000",
        O::NotOurs, ""},
    {"the redirect page in the clear",
        "http://www.facebook.com/connect/login_success.html#access_token=T&state=4f9a0c2e71d3b85a",
        O::NotOurs, ""},
    {"another host",
        "https://www.facebook.com.evil.example/connect/login_success.html#access_token=T&state="
        "4f9a0c2e71d3b85a",
        O::NotOurs, ""},
    {"another port",
        "https://www.facebook.com:8443/connect/login_success.html#access_token=T&state=4f9a0c2e71d3b85a",
        O::NotOurs, ""},
    {"another page with the token",
        "https://www.facebook.com/dialog/oauth#access_token=T&state=4f9a0c2e71d3b85a", O::NotOurs, ""},
    {"the redirect address inside another page's query",
        "https://www.facebook.com/l.php?u=https://www.facebook.com/connect/"
        "login_success.html&access_token=T&state="
        "4f9a0c2e71d3b85a",
        O::NotOurs, ""},
    {"the user refused",
        "https://www.facebook.com/connect/"
        "login_success.html?error_reason=user_denied&error=access_denied&error_"
        "description=The+user+denied+your+request.&state=4f9a0c2e71d3b85a",
        O::Refused, ""},
    {"a refusal followed by a fragment",
        "https://www.facebook.com/connect/"
        "login_success.html?error_reason=user_denied&error=access_denied&error_"
        "description=The+user+denied+your+request.&state=4f9a0c2e71d3b85a#_=_",
        O::Refused, ""},
    {"a refusal with fewer than three items",
        "https://www.facebook.com/connect/"
        "login_success.html?error_reason=user_denied&error_description=x&state="
        "4f9a0c2e71d3b85a",
        O::OtherError, ""},
    {"a refusal worded with blanks",
        "https://www.facebook.com/connect/"
        "login_success.html?error_reason=user_denied&error=access_denied&error_"
        "description=The%20user%20denied%20your%20request.&state=4f9a0c2e71d3b85a",
        O::OtherError, ""},
    {"a refusal of another state",
        "https://www.facebook.com/connect/"
        "login_success.html?error_reason=user_denied&error=access_denied&error_"
        "description=The+user+denied+your+request.&state=1",
        O::NotOurs, ""},
    {"the redirect page without a result",
        "https://www.facebook.com/connect/login_success.html?state=4f9a0c2e71d3b85a", O::NoResult, ""},
};

TEST(FacebookRedirect, OnlyTheRedirectPageWithThePendingStateGivesAResult)
{
    for (const RedirectCase& c : kCases) {
        const FacebookRedirect result
            = FacebookRedirect::read(QUrl(QString::fromUtf8(c.address)), kRedirect, kState);
        EXPECT_EQ(result.outcome, c.outcome) << c.what;
        EXPECT_EQ(result.token, QString::fromUtf8(c.token)) << c.what;
    }
}

TEST(FacebookRedirect, NoLoginPendingTakesNothing)
{
    // The address ends in an empty state and the pending state is empty too, so a plain comparison
    // of the two would find them equal. The reader has to turn this down before it compares, or
    // the token would be taken with no login under way.
    const QUrl address(
        QStringLiteral("https://www.facebook.com/connect/login_success.html#access_token=T&state="));
    EXPECT_EQ(FacebookRedirect::read(address, kRedirect, QString()).outcome, FacebookRedirect::NotOurs);
}

} // namespace
