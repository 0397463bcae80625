#pragma once

#include "sharebase/PageNetworkManager.h"

#include <QStringList>

#include <functional>

// The network manager of the login browser: it lets through only requests
// to the login hosts over HTTPS (hosts compared exactly, as parsed from the
// address) and answers every other one with a refusal, so no page of
// another site, and nothing in the clear, reaches the browser that holds
// the login. What it lets through is fetched as any login browser page.
class LoginPageGate : public PageNetworkManager {
    Q_OBJECT

public:
    // `allowed` tells whether an address may load.
    LoginPageGate(std::function<bool(const QUrl&)> allowed, QObject* parent = nullptr);

    // The host of the last refused request; empty when none since clear().
    const QString& lastRefusedHost() const { return m_lastRefused; }
    void clearRefusals() { m_lastRefused.clear(); }

protected:
    QNetworkReply* createRequest(Operation op, const QNetworkRequest& request, QIODevice* data) override;

private:
    std::function<bool(const QUrl&)> m_allowed;
    QString m_lastRefused;
};
