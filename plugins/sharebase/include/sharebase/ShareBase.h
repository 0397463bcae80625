#pragma once

#include "sharebase/ShareSigning.h"

#include <QByteArray>
#include <QImage>
#include <QMainWindow>
#include <QMap>
#include <QString>
#include <QUrl>

class Overlay;
class QDomDocument;
class QLabel;
class QNetworkAccessManager;
class QNetworkReply;
class ShareRequests;
class ShareWebView;
class StoredLogins;
class ApplicationCredentials;
namespace Ui {
class ShareBase;
}

// The window in which a share extension posts one scan to a web service,
// in four steps: 1 login (the service's sign-in pages), 2 connect, 3 post
// (preview, title, message), 4 view (the result). The base owns the steps,
// the browser, the overlay, keys and closing; what depends on the service is
// a hook the service window fills.
class ShareBase : public QMainWindow, public ShareSigning {
    Q_OBJECT

public:
    enum EApp { EApp_Facebook = 0, EApp_Flickr = 1, EApp_Twitter = 2 };
    enum EText {
        EText_Step1 = 1,
        EText_Step2,
        EText_Step3,
        EText_Step4,
        EText_LoginTitle,
        EText_LoginDescription,
        EText_ConnectTitle,
        EText_ConnectDescription,
        EText_PostTitle,
        EText_PostDescription,
        EText_ViewTitle,
        EText_ViewDescription,
        EText_ViewLink,
    };
    enum HttpMethod { GET = 0, POST = 1, PUT = 2 };

    ShareBase(QWidget* parent, EApp app, const QString& windowTitle);
    ~ShareBase() override;

    // 0: the login step was entered; 1: the image is empty; -1: the
    // service could not be reached. For 1 and -1 the user has been told and
    // the window has closed itself.
    int share(const QImage& image, QString applicationId);

    void setText(EText key, const QString& text) { m_texts[key] = text; }
    void setLogo(const QString& path);

    void activateOverlay(const QString& message);
    void deactivateOverlay();
    Overlay* overlay() const { return m_overlay; }
    ShareWebView* webView() const { return m_webView; }
    void loadUrlInWebView(const QUrl& url) const;
    void markCurrentScreen(QLabel* step);
    const QImage& getShareImage() const { return m_image; }
    QString getMessage() const;
    void setLinkToPostedImage(const QString& link) { m_linkToPostedImage = link; }
    void setErrorMessage(const QString& message) { m_errorMessage = message; }
    bool hasError() const { return !m_errorMessage.isEmpty(); }

    // The network side.
    QNetworkAccessManager* getNetworkManager() const;
    void performPostRequest(const QMap<QString, QString>& params, const QString& imageField, const QUrl& url,
        const QMap<QString, QString>* headers);
    void getDomDocument(const QString& text, QDomDocument& document) const;
    // During onHandleHttpPostReply: the reply it was called for.
    QNetworkReply* answeredReply() const;
    void showNoInternetAlert(bool withMessage);

    // Stored login values and the application credentials.
    QString getCryptedValue(const QString& key) const;
    void setCryptedValue(const QString& key, const QString& value);
    bool keepLoginInfos() const;
    QString getTokenKey() const;
    QString getTokenSecret() const;
    QString getTokenExtra() const;

    const QString& applicationId() const { return m_applicationId; }
    // The service's web host: the share setting "<id>Host" (the service
    // window's serviceUrl() is its default) and the port of the reachability
    // check, setting "<id>ProbePort" (default 80).
    QString serviceHost() const;
    quint16 probePort() const;

signals:
    void imageIsReady();
    void loginIsDone();
    void imageIsPosted();
    void signalShareWindowClosed(QMainWindow* window);

protected:
    virtual void onHandleLoginScreen() = 0;
    virtual void onHandlePostScreen() = 0;
    virtual void onHandleUpload() = 0;
    virtual void onHandleViewScreen() = 0;
    virtual void onHandleHttpPostReply(QString reply) = 0;
    virtual const QString& serviceUrl() const = 0;
    virtual void deleteLoginInfo();
    virtual void onDeleteLoginInfo() = 0;
    virtual void onSaveLoginInfo() = 0;
    virtual int maxImageBytes() const = 0;
    // -1: the message has no limit.
    virtual int maxTextLength() const { return -1; }

    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

protected slots:
    void handleLoginScreen();
    void handleConnectScreen();
    void handlePostScreen();
    void handleViewScreen();
    void handleUpload();
    virtual void webViewUrlChanged(const QUrl&) { }
    virtual void linkClickedInWebView(const QUrl& url);
    virtual void loginButtonClicked();
    virtual void webViewLoadFinished(bool ok);
    virtual void webViewLoadProgress(int inProgress);

private slots:
    void on_checkBox_keepLoginInfos_clicked(bool checked);

private:
    void resetForm();
    void restartAtLogin();
    void postImageLinkClicked();
    void logoClicked();
    void webViewLoadStarted();
    void postMessageTextChanged();
    void postMessageCursorPositionChanged();
    void serviceError(const QString& message);
    int checkInternetConnection();
    void showStep(QLabel* step, int page, EText title, EText description);
    QString text(EText key) const { return m_texts.value(key); }

    Ui::ShareBase* m_ui;
    ShareWebView* m_webView;
    QImage m_image;
    ShareRequests* m_requests = nullptr;
    EApp m_app;
    QMap<EText, QString> m_texts;
    Overlay* m_overlay;
    QString m_linkToPostedImage;
    QString m_errorMessage;
    QNetworkAccessManager* m_pageNetworkManager;
    int m_savedCursorPosition = 0;
    bool m_cursorTracking = true;
    bool m_limitConnected = false;
    QString m_applicationId;
};
