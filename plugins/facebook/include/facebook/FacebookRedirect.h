#pragma once

#include <QString>
#include <QUrl>

// What an address the login browser's main frame reached says about the
// login. Only the redirect page itself counts (same scheme, host, port and
// path), and only with the state the window sent: a forged or replayed
// redirect, or one to any other page, is no result. Items are read from the
// query and then the fragment, where the user-agent flow puts its result.
struct FacebookRedirect {
    enum Outcome {
        NotOurs, // another page, or the redirect page without the pending state
        Token, // the login gave an access token
        Refused, // the user refused the login
        OtherError, // an error the window leaves in view
        NoResult, // the redirect page without a result
    };

    Outcome outcome = NotOurs;
    QString token;

    static FacebookRedirect read(const QUrl& address, const QUrl& redirect, const QString& pendingState);
};
