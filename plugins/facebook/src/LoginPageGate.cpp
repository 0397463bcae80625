#include "facebook/LoginPageGate.h"

#include "sharebase/ShareRequests.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QtDebug>

namespace {

// The answer to a request the gate does not let through: no data, an
// access error, finished from the event loop as a real reply would be.
class RefusedReply : public QNetworkReply {
public:
    RefusedReply(QNetworkAccessManager::Operation op, const QNetworkRequest& request, QObject* parent)
        : QNetworkReply(parent)
    {
        setRequest(request);
        setUrl(request.url());
        setOperation(op);
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
        setError(ContentAccessDenied, QStringLiteral("This page is not one of the service's login pages."));
        QTimer::singleShot(0, this, [this] {
            setFinished(true);
            emit metaDataChanged();
            emit errorOccurred(error());
            QT_WARNING_PUSH
            QT_WARNING_DISABLE_DEPRECATED
            // The browser still listens to the older name of the signal.
            emit QNetworkReply::error(error());
            QT_WARNING_POP
            emit finished();
        });
    }
    void abort() override { }
    qint64 bytesAvailable() const override { return 0; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
};

} // namespace

LoginPageGate::LoginPageGate(std::function<bool(const QUrl&)> allowed, QObject* parent)
    : PageNetworkManager(parent)
    , m_allowed(std::move(allowed))
{
}

QNetworkReply* LoginPageGate::createRequest(Operation op, const QNetworkRequest& request, QIODevice* data)
{
    // The empty page the window starts from is the browser's own.
    if (request.url() == QUrl(QStringLiteral("about:blank")) || m_allowed(request.url()))
        return PageNetworkManager::createRequest(op, request, data);
    m_lastRefused = request.url().host();
    qWarning() << "Facebook login: refused a page outside the login hosts:"
               << ShareRequests::loggable(request.url());
    return new RefusedReply(op, request, this);
}
