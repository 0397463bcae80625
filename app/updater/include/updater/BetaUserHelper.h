#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

class QNetworkAccessManager;
class QNetworkReply;

namespace Ui {

// The beta programme's traffic with the beta server: asks whether the user
// answered the questionnaire, opens the questionnaire page when not, and
// uploads the rolled-over usage-log files once it was answered. It watches
// the main window, so that showing or activating it starts a check. Only
// https addresses are spoken to; the computer identifier goes out as the
// updater's hash of it. Main thread only.
class BetaUserHelper : public QObject {
    Q_OBJECT
public:
    struct Timing {
        int recheckMs = 60000;
        int showRetryMs = 5000;
        int windowCheckDelayMs = 5000;
    };

    BetaUserHelper(QObject* window, bool betaJustEnabled);
    ~BetaUserHelper() override;

    void setIdentity(const QString& scannerId, const QString& computerId);
    void setLanguage(const QString& code);

    // Tests shorten the waits and watch the questionnaire page open.
    static void setTiming(const Timing& timing);
    static void setUrlOpener(std::function<bool(const QUrl&)> opener);
    // The beta server's base address (machine setting "betaServerUrl").
    static QString baseAddress();

    bool uploadAllowed() const { return m_uploadAllowed; }
    bool checkDone() const { return m_checkDone; }
    bool questionnaireOpened() const { return m_questionnaireOpened; }
    bool uploadRunning() const { return m_uploadRunning; }

public slots:
    void sendUtilizationData();
    void checkQuestionnaire();
    void startSendData();
    void sendDataFinished();
    void cleanupSendData();
    void startCheck();
    void checkFinished();
    void showQuestionnaire();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void prepare();
    void removeWatch();
    QUrl address(const QString& pathAndQuery, const QList<QPair<QString, QString>>& items) const;
    QString hashedComputerId() const;

    QString m_language;
    QString m_scannerId;
    QString m_computerId;
    bool m_initialized = false;
    bool m_uploadAllowed = false;
    bool m_checkDone = false;
    bool m_checkRunning = false;
    bool m_uploadRunning = false;
    bool m_questionnaireOpened = false;
    bool m_betaJustEnabled;
    QStringList m_uploadFiles;
    QNetworkAccessManager* m_network = nullptr;
    QPointer<QNetworkReply> m_checkReply;
    QPointer<QNetworkReply> m_uploadReply;
    QPointer<QObject> m_window;
};

} // namespace Ui
