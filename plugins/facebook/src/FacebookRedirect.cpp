/*
 * Reads the outcome of a login from an address the browser reached. Page and state are checked
 * first, and an address that fails either check returns the default NotOurs; only then are the
 * remaining items searched, for a token ahead of an error description. Query items stand before
 * fragment items, an order the refusal test relies on.
 */
#include "facebook/FacebookRedirect.h"

#include "facebook/FacebookEndpoints.h"

#include <QList>
#include <QPair>
#include <QUrlQuery>

namespace {

using Items = QList<QPair<QString, QString>>;

const QString kState = QStringLiteral("state");

// The values as they stand in the address: a "+" stays a "+".
Items itemsOf(const QString& text)
{
    return QUrlQuery(text).queryItems(QUrl::PrettyDecoded);
}

} // namespace

FacebookRedirect FacebookRedirect::read(
    const QUrl& address, const QUrl& redirect, const QString& pendingState)
{
    FacebookRedirect result;
    if (pendingState.isEmpty() || !FacebookEndpoints::samePage(address, redirect))
        return result;
    Items items = itemsOf(address.query(QUrl::FullyEncoded)) + itemsOf(address.fragment(QUrl::FullyEncoded));
    QString state;
    for (auto it = items.begin(); it != items.end();) {
        if (it->first == kState) {
            // The same state may stand in both query and fragment. State items are taken out so
            // that they do not shift the positions the refusal test reads.
            if (!state.isEmpty() && state != it->second)
                return result; // two different states: no result of ours
            state = it->second;
            it = items.erase(it);
        } else {
            ++it;
        }
    }
    if (state != pendingState)
        return result;

    for (const auto& item : items) {
        if (item.first == QLatin1String("access_token")) {
            result.token = QUrl::fromPercentEncoding(item.second.toUtf8());
            // "access_token=" without a value is NoResult, so Token comes with a non-empty token.
            result.outcome = result.token.isEmpty() ? NoResult : Token;
            return result;
        }
    }
    bool described = false;
    for (const auto& item : items)
        described = described || item.first == QLatin1String("error_description");
    if (!described) {
        result.outcome = NoResult;
        return result;
    }
    // The refusal as the service words it: its reason first, its sentence
    // third.
    const bool refused = items.size() >= 3 && items.at(0).second == QLatin1String("user_denied")
        && items.at(2).second == QLatin1String("The+user+denied+your+request.");
    // "error_reason=user_denied&error=access_denied&error_description=The+user+denied+your+request."
    // is Refused; with the reason in second place it is OtherError.
    result.outcome = refused ? Refused : OtherError;
    return result;
}
