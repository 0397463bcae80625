#pragma once

#include "updater/WorkerInterfaces.h"

#include <QNetworkReply>
#include <QUrl>

class QNetworkAccessManager;

namespace updater {

// Posts the update document to the update server over HTTPS and turns the
// reply into no new update, the components on offer, or an error text.
// Lives on the requester's thread.
class StandardRequester : public AbstractRequester {
    Q_OBJECT
public:
    explicit StandardRequester(QObject* parent = nullptr);

    // A check that gets no complete answer within this time ends in an error.
    void setTimeout(int ms) { m_timeoutMs = ms; }

public slots:
    void checkForUpdate(const updater::UpdateInfo& info, bool fakeUpdate) override;
    void slotProcessReply(QNetworkReply* rep);

private:
    QNetworkAccessManager* m_manager = nullptr;
    UpdateInfo m_info;
    QUrl m_url;
    int m_timeoutMs = 30000;
};

} // namespace updater
