#include "sharebase/ShareBase.h"

#include "sharebase/ApplicationCredentials.h"
#include "sharebase/NoInternetAlert.h"
#include "sharebase/Overlay.h"
#include "sharebase/PageNetworkManager.h"
#include "sharebase/ShareRequests.h"
#include "sharebase/ShareStore.h"
#include "sharebase/ShareWebView.h"
#include "sharebase/StoredLogins.h"
#include "sharebase/WindowPlacement.h"
#include "ui_ShareBase.h"
#include "veneer/BoundedDomDocument.h"

#include <QDesktopServices>
#include <QDir>
#include <QDomDocument>
#include <QKeyEvent>
#include <QNetworkAccessManager>
#include <QSettings>
#include <QSslSocket>
#include <QtDebug>

namespace {

constexpr int kProbeWaitMs = 10000;
constexpr quint16 kProbePort = 80;
constexpr int kStackLogin = 0;
constexpr int kStackPost = 2;
constexpr int kStackView = 3;

} // namespace

static void initShareResources()
{
    Q_INIT_RESOURCE(sharebase);
}

ShareBase::ShareBase(QWidget* parent, EApp app, const QString& windowTitle)
    : QMainWindow(parent)
    , m_ui(new Ui::ShareBase)
    , m_app(app)
    , m_pageNetworkManager(new PageNetworkManager)
{
    initShareResources();
    m_ui->setupUi(this);
    resetForm();

    setWindowTitle(windowTitle);
    // Only the host application's own default store may ask for it.
    if (QSettings().value(QStringLiteral("STAY_ALWAYS_ON_TOP"), QStringLiteral("0")).toString().toInt() != 0)
        setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    m_ui->topSpacer->changeSize(10, 10, QSizePolicy::Minimum, QSizePolicy::Minimum);

    m_overlay = new Overlay(m_ui->centralwidget);
    m_overlay->setGeometry(0, 0, width(), height());
    m_overlay->hide();

    m_webView = m_ui->webView;
    m_webView->setNetworkManager(m_pageNetworkManager);

    connect(this, &ShareBase::imageIsReady, this, &ShareBase::handleLoginScreen);
    connect(m_ui->postButton, &QPushButton::clicked, this, &ShareBase::handleUpload);
    connect(m_ui->checkBox_keepLoginInfos, &QCheckBox::clicked, this,
        &ShareBase::on_checkBox_keepLoginInfos_clicked);
    connect(m_ui->closeButton, &QPushButton::clicked, this, [this] {
        qWarning() << "ShareBase close start";
        close();
    });
    connect(m_webView, &ShareWebView::urlChanged, this, &ShareBase::webViewUrlChanged);
    connect(m_webView, &ShareWebView::linkClicked, this, &ShareBase::linkClickedInWebView);
    connect(m_webView, &ShareWebView::loadStarted, this, &ShareBase::webViewLoadStarted);
    connect(m_webView, &ShareWebView::loadFinished, this, &ShareBase::webViewLoadFinished);
    connect(m_webView, &ShareWebView::loadProgress, this, &ShareBase::webViewLoadProgress);
    connect(m_ui->link, &QPushButton::clicked, this, &ShareBase::postImageLinkClicked);
    connect(m_ui->accountName, &QPushButton::clicked, this, &ShareBase::restartAtLogin);
    connect(m_ui->logo, &QPushButton::clicked, this, &ShareBase::logoClicked);
    connect(m_webView, &ShareWebView::unsupportedContent, this, [](QNetworkReply* reply) {
        qWarning() << "UnsupportedContent.";
        int number = 0;
        for (const QByteArray& name : reply->rawHeaderList())
            qWarning().noquote()
                << QStringLiteral("Header #%0: %1").arg(++number).arg(QString::fromLatin1(name));
    });

    setText(EText_Step1, tr("1. Login"));
    setText(EText_Step2, tr("2. Connect"));
    setText(EText_Step3, tr("3. Post"));
    setText(EText_Step4, tr("4. View"));
    qDebug() << "Supports OpenSSL:" << (QSslSocket::supportsSsl() ? 1 : 0);

    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setWindowModality(Qt::ApplicationModal);
    if (parent) {
        move(parent->x() + parent->width() - width(), parent->y() + (parent->height() - height()) / 2);
        // Beside the parent where that fits, never past the screen's edge.
        WindowPlacement::keepOnScreen(this, parent);
    }
    WindowPlacement::followStaysOnTop(this, parent);
}

ShareBase::~ShareBase()
{
    delete m_requests;
    m_requests = nullptr;
    delete m_overlay;
    delete m_ui;
    // The page goes with the view; its manager after it.
    m_webView->setNetworkManager(nullptr);
    delete m_pageNetworkManager;
}

void ShareBase::resetForm()
{
    m_ui->stackedWidget->setCurrentIndex(kStackLogin);
    for (QLabel* label : {m_ui->title, m_ui->description, m_ui->step1, m_ui->step2, m_ui->step3, m_ui->step4,
             m_ui->wordCounter})
        label->clear();
}

QString ShareBase::serviceHost() const
{
    const QString configured
        = ShareStore::openMachine()->value(m_applicationId + QStringLiteral("Host")).toString();
    return configured.isEmpty() ? serviceUrl() : configured;
}

quint16 ShareBase::probePort() const
{
    bool ok = false;
    const int port
        = ShareStore::openMachine()->value(m_applicationId + QStringLiteral("ProbePort")).toInt(&ok);
    return ok && port > 0 && port < 65536 ? quint16(port) : kProbePort;
}

int ShareBase::share(const QImage& image, QString applicationId)
{
    m_applicationId = std::move(applicationId);
    activateOverlay(tr("Receiving image to post..."));
    m_ui->checkBox_keepLoginInfos->setChecked(keepLoginInfos());
    raise();
    if (checkInternetConnection() != 0)
        return -1;
    m_requests = new ShareRequests;
    connect(m_requests, &ShareRequests::replied, this,
        [this](const QString& reply) { onHandleHttpPostReply(reply); });
    connect(m_requests, &ShareRequests::serviceError, this, &ShareBase::serviceError);
    connect(m_requests, &ShareRequests::notAccessible, this, [this] { showNoInternetAlert(true); });
    m_image = image;
    if (m_image.width() != 0 && m_image.height() != 0) {
        emit imageIsReady();
        return 0;
    }
    // Nothing to post: the user is told instead of facing a covered window.
    NoInternetAlert::showText(this, tr("There is no image to post."));
    close();
    return 1;
}

int ShareBase::checkInternetConnection()
{
    if (ShareRequests::probe(serviceHost(), probePort(), kProbeWaitMs).isEmpty())
        return 0;
    showNoInternetAlert(true);
    return -1;
}

void ShareBase::showNoInternetAlert(bool withMessage)
{
    qWarning() << "showNoInternetAlert " << withMessage;
    if (withMessage)
        NoInternetAlert::show(this, serviceHost());
    qWarning() << "showNoInternetAlert close the app";
    close();
    qWarning() << "showNoInternetAlert end ";
}

void ShareBase::serviceError(const QString& message)
{
    // The user is told and may try again: the upload cover goes.
    deactivateOverlay();
    NoInternetAlert::showText(this, message);
}

void ShareBase::setLogo(const QString& path)
{
    m_ui->logo->setIconSize(QSize(50, 50));
    QIcon icon;
    icon.addPixmap(QPixmap(path).scaled(50, 50, Qt::IgnoreAspectRatio, Qt::SmoothTransformation),
        QIcon::Normal, QIcon::Off);
    m_ui->logo->setIcon(icon);
    setWindowIcon(icon);
}

void ShareBase::activateOverlay(const QString& message)
{
    m_overlay->setMessage(message);
    m_overlay->setVisible(true);
    m_overlay->raise();
    setFocusPolicy(Qt::NoFocus);
}

void ShareBase::deactivateOverlay()
{
    m_overlay->setVisible(false);
    m_overlay->setProgress(-1);
    setFocusPolicy(Qt::StrongFocus);
}

void ShareBase::loadUrlInWebView(const QUrl& url) const
{
    qDebug() << "loadUrlInWebView" << ShareRequests::loggable(url);
    m_webView->load(url);
}

void ShareBase::markCurrentScreen(QLabel* step)
{
    for (QLabel* label : {m_ui->step1, m_ui->step2, m_ui->step3, m_ui->step4})
        label->setEnabled(label == step);
}

QString ShareBase::getMessage() const
{
    return m_ui->postMessage->toPlainText();
}

void ShareBase::showStep(QLabel* step, int page, EText title, EText description)
{
    markCurrentScreen(step);
    m_ui->stackedWidget->setCurrentIndex(page);
    m_ui->title->setText(text(title));
    m_ui->description->setText(text(description));
}

void ShareBase::handleLoginScreen()
{
    qDebug() << "STEP 1";
    deactivateOverlay();
    showStep(m_ui->step1, kStackLogin, EText_LoginTitle, EText_LoginDescription);
    m_ui->step1->setText(text(EText_Step1));
    m_ui->step2->setText(text(EText_Step2));
    m_ui->step3->setText(text(EText_Step3));
    m_ui->step4->setText(text(EText_Step4));
    m_ui->postMessage->clear();
    m_webView->load(QUrl(QStringLiteral("about:blank")));
    m_webView->show();
    onHandleLoginScreen();
}

void ShareBase::handleConnectScreen()
{
    qDebug() << "STEP 2";
    showStep(m_ui->step2, kStackLogin, EText_ConnectTitle, EText_ConnectDescription);
}

void ShareBase::handlePostScreen()
{
    qDebug() << "STEP 3";
    showStep(m_ui->step3, kStackPost, EText_PostTitle, EText_PostDescription);
    const QSize size = m_ui->postImage->size();
    qDebug() << "STEP 3 width - " << size.width();
    qDebug() << "STEP 3 height - " << size.height();
    m_ui->postImage->setPixmap(
        QPixmap::fromImage(m_image.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    if (maxTextLength() >= 0) {
        if (!m_limitConnected) {
            connect(
                m_ui->postMessage, &QPlainTextEdit::textChanged, this, &ShareBase::postMessageTextChanged);
            connect(m_ui->postMessage, &QPlainTextEdit::cursorPositionChanged, this,
                &ShareBase::postMessageCursorPositionChanged);
            m_limitConnected = true;
        }
        m_ui->wordCounter->setText(QString::number(maxTextLength()));
    }
    qDebug() << "STEP 3 onHandlePostScreen";
    onHandlePostScreen();
}

void ShareBase::handleUpload()
{
    activateOverlay(tr("Uploading image..."));
    onHandleUpload();
}

void ShareBase::handleViewScreen()
{
    qDebug() << "STEP 4";
    deactivateOverlay();
    showStep(m_ui->step4, kStackView, EText_ViewTitle, EText_ViewDescription);
    m_ui->viewImage->setPixmap(QPixmap::fromImage(
        m_image.scaled(m_ui->viewImage->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    if (!m_errorMessage.isEmpty()) {
        m_ui->description->clear();
        m_ui->link->setText(m_errorMessage);
    } else {
        m_ui->link->setText(text(EText_ViewLink));
        m_ui->okImage->setPixmap(
            QPixmap(QStringLiteral(":/ok.png"))
                .scaled(m_ui->okImage->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    onHandleViewScreen();
}

void ShareBase::postMessageTextChanged()
{
    const int limit = maxTextLength();
    const QString message = m_ui->postMessage->toPlainText();
    if (message.size() > limit) {
        m_cursorTracking = false;
        m_ui->postMessage->setPlainText(message.left(limit));
        m_ui->wordCounter->setText(QStringLiteral("0"));
        QTextCursor cursor = m_ui->postMessage->textCursor();
        cursor.setPosition(qMin(m_savedCursorPosition, limit));
        m_ui->postMessage->setTextCursor(cursor);
    } else {
        m_ui->wordCounter->setText(QString::number(limit - message.size()));
    }
}

void ShareBase::postMessageCursorPositionChanged()
{
    const int limit = maxTextLength();
    const int position = m_ui->postMessage->textCursor().position();
    if (position > limit)
        m_savedCursorPosition = limit;
    else if (m_cursorTracking)
        m_savedCursorPosition = position;
    else
        m_cursorTracking = true;
}

void ShareBase::keyPressEvent(QKeyEvent* event)
{
    qWarning() << "keyPressEvent start";
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const int page = m_ui->stackedWidget->currentIndex();
    if (enter && page == kStackPost)
        handleUpload();
    else if (enter && page == kStackView)
        close();
    if (event->modifiers() == Qt::ControlModifier && event->key() == Qt::Key_Q)
        close();
    qWarning() << "keyPressEvent end";
}

void ShareBase::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    m_overlay->resize(event->size());
}

void ShareBase::closeEvent(QCloseEvent* event)
{
    emit signalShareWindowClosed(this);
    QWidget::closeEvent(event);
}

void ShareBase::restartAtLogin()
{
    deleteLoginInfo();
    handleLoginScreen();
}

void ShareBase::loginButtonClicked()
{
    restartAtLogin();
}

void ShareBase::logoClicked()
{
    qDebug() << "User clicked on the logo. Redirecting to login page.";
    restartAtLogin();
}

void ShareBase::postImageLinkClicked()
{
    if (m_linkToPostedImage.isEmpty()) {
        restartAtLogin();
        return;
    }
    QDesktopServices::openUrl(QUrl(m_linkToPostedImage));
    close();
}

void ShareBase::linkClickedInWebView(const QUrl& url)
{
    QDesktopServices::openUrl(url);
}

void ShareBase::webViewLoadStarted()
{
    activateOverlay(tr("Loading page..."));
}

void ShareBase::webViewLoadProgress(int inProgress)
{
    m_overlay->setProgress(inProgress);
}

void ShareBase::webViewLoadFinished(bool ok)
{
    qDebug() << "webViewLoadFinished called";
    m_overlay->setVisible(false);
    m_overlay->setProgress(-1);
    setFocusPolicy(Qt::StrongFocus);
    if (ok) {
        qDebug() << "webViewLoadFinished, url loaded: " << ShareRequests::loggable(m_webView->url());
    } else {
        qWarning() << "webViewLoadFinished with errors";
        qWarning() << "URL loaded is: " << ShareRequests::loggable(m_webView->url());
        showNoInternetAlert(false);
    }
    qDebug() << "webViewLoadFinished end";
}

void ShareBase::deleteLoginInfo()
{
    m_webView->clearLoginState();
    onDeleteLoginInfo();
}

void ShareBase::on_checkBox_keepLoginInfos_clicked(bool checked)
{
    StoredLogins(m_applicationId).setKeepLoginInfos(checked);
    if (checked)
        onSaveLoginInfo();
    else
        deleteLoginInfo();
}

QNetworkAccessManager* ShareBase::getNetworkManager() const
{
    return m_requests ? m_requests->getNetworkManager() : nullptr;
}

QNetworkReply* ShareBase::answeredReply() const
{
    return m_requests ? m_requests->answering() : nullptr;
}

void ShareBase::performPostRequest(const QMap<QString, QString>& params, const QString& imageField,
    const QUrl& url, const QMap<QString, QString>* headers)
{
    if (!m_requests)
        return;
    const QString fileName = QStringLiteral("Quillpad.png");
    if (!m_requests->performPostRequest(
            params, imageField, url, headers, m_image, maxImageBytes(), fileName)) {
        if (m_image.isNull()) {
            // Nothing to post: the window ends with a message.
            NoInternetAlert::showText(this, tr("There is no image to post."));
            close();
            return;
        }
        serviceError(tr("image too large"));
    }
}

void ShareBase::getDomDocument(const QString& text, QDomDocument& document) const
{
    QString message;
    if (!pb_utilities::setBoundedContent(document, text, &message))
        qDebug() << "Cannot set the dom content from reply. Reason: " << message;
}

QString ShareBase::getCryptedValue(const QString& key) const
{
    return StoredLogins(m_applicationId).getCryptedValue(key);
}

void ShareBase::setCryptedValue(const QString& key, const QString& value)
{
    StoredLogins(m_applicationId).setCryptedValue(key, value);
}

bool ShareBase::keepLoginInfos() const
{
    return StoredLogins(m_applicationId).keepLoginInfos();
}

QString ShareBase::getTokenKey() const
{
    return ApplicationCredentials(m_applicationId).getTokenKey();
}

QString ShareBase::getTokenSecret() const
{
    return ApplicationCredentials(m_applicationId).getTokenSecret();
}

QString ShareBase::getTokenExtra() const
{
    return ApplicationCredentials(m_applicationId).getTokenExtra();
}
