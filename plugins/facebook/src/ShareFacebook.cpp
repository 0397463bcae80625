/*
 * Runs the share from login to posted photo. The login step reuses a stored token and name or
 * opens the browser with a fresh random state; webViewUrlChanged takes the token from the
 * redirect, the Graph API gives the account's name, and the upload posts the scan. An answer is
 * handled in two steps: onHandleHttpPostReply keeps its text, then requestAnswered matches the
 * reply with m_awaiting and hands the parsed text to processReply. m_awaiting is set before a
 * request goes out and must be cleared afterwards, or later requests are turned away.
 */
#include "facebook/ShareFacebook.h"

#include "facebook/FacebookRedirect.h"
#include "facebook/LoginPageGate.h"
#include "sharebase/Overlay.h"
#include "sharebase/ShareRequests.h"
#include "sharebase/ShareStore.h"
#include "sharebase/ShareWebView.h"
#include "sharebase/WindowPlacement.h"
#include "veneer/messagebox/VMessageBox.h"
#include "veneer/skins/SkinManager.h"

#include <QLabel>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPushButton>
#include <QRandomGenerator>
#include <QtDebug>

namespace {

const QString kService = QStringLiteral("ShareFacebook");
const QString kTokenKey = QStringLiteral("token");
const QString kNameKey = QStringLiteral("accountName");
const QString kAccessToken = QStringLiteral("access_token");
const QString kMessage = QStringLiteral("message");
const QString kPhoto = QStringLiteral("photo");
const QString kPhotoId = QStringLiteral("id");
const QString kName = QStringLiteral("name");
const QString kErrorCode = QStringLiteral("code");
const QString kErrorMessage = QStringLiteral("message");
const QString kErrorArray = QStringLiteral("error");
// The first ask for the account's name and one retry.
constexpr int kNameRequests = 2;

// Sixteen bytes from the system's generator, written as 32 hex digits, which need no encoding in
// the login address.
QString newState()
{
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(words), sizeof(words)).toHex());
}

} // namespace

ShareFacebook::ShareFacebook(QWidget* parent)
    : ShareBase(parent, EApp_Facebook, tr("Facebook"))
    , m_gate(new LoginPageGate([this](const QUrl& url) { return m_endpoints.isLoginPage(url); }, this))
{
    // The login browser loads through the gate, from its first page on.
    webView()->setNetworkManager(m_gate);
    // The service's sign-in pages need scripts; clipboard and new windows
    // stay closed to them (the web view's own settings).
    webView()->setJavascriptEnabled(true);
    setLogo(QStringLiteral(":/facebook.png"));
    const QString connectText = tr(
        "Login to Facebook to connect it to %0. After you connect, you can post scans directly on Facebook.")
                                    .arg(SkinManager::instance()->winMenu());
    setText(EText_LoginTitle, tr("Login to Facebook"));
    setText(EText_LoginDescription, connectText);
    setText(EText_ConnectTitle, tr("Connect to Facebook"));
    setText(EText_ConnectDescription, connectText);
    setText(EText_PostTitle, tr("Post to Facebook"));
    setText(EText_PostDescription, tr("Add the message you would like to post with the image."));
    setText(EText_ViewTitle, tr("View posted image on Facebook."));
    setText(EText_ViewDescription, tr("Your image was successfully uploaded to Facebook."));
    setText(EText_ViewLink, tr("Show post on Facebook"));
}

ShareFacebook::~ShareFacebook()
{
    qDebug() << Q_FUNC_INFO;
}

QString ShareFacebook::getApplicationId() const
{
    return QStringLiteral("facebook");
}

QString ShareFacebook::getApplicationName() const
{
    return tr("Facebook");
}

const QString& ShareFacebook::serviceUrl() const
{
    static const QString host = FacebookEndpoints::kDefaultWebHost;
    return host;
}

void ShareFacebook::onHandleLoginScreen()
{
    qDebug() << Q_FUNC_INFO;
    if (!m_watchingReplies && getNetworkManager()) {
        // Runs after the base has read the reply: it tells which request
        // the text it handed over answers.
        connect(getNetworkManager(), &QNetworkAccessManager::finished, this, &ShareFacebook::requestAnswered);
        // The login screen can be entered more than once; a second connection would run
        // requestAnswered twice for one reply.
        m_watchingReplies = true;
    }
    // A reply still out belongs to the login that is being left.
    m_awaiting = Request::None;
    // With an empty state FacebookRedirect::read answers NotOurs, so a late redirect of the old
    // login is not taken.
    m_pendingState.clear();
    if (keepLoginInfos()) {
        m_token = getCryptedValue(kTokenKey);
        m_accountName = getCryptedValue(kNameKey);
        // Both values are needed to skip the browser. A token is stored as soon as it comes, so it
        // may stand there without a name; then the login starts anew.
        if (!m_token.isEmpty() && !m_accountName.isEmpty()) {
            handlePostScreen();
            return;
        }
    }
    requestAuth();
}

void ShareFacebook::requestAuth()
{
    qDebug() << Q_FUNC_INFO;
    // The state must be set before the page loads, as the redirect is compared with it. Old
    // refusals are dropped so that they do not explain a failure of this login.
    m_pendingState = newState();
    m_gate->clearRefusals();
    loadUrlInWebView(m_endpoints.authorize(getTokenKey(), m_pendingState));
}

void ShareFacebook::webViewUrlChanged(const QUrl& url)
{
    qDebug() << Q_FUNC_INFO;
    const FacebookRedirect result = FacebookRedirect::read(url, m_endpoints.redirect(), m_pendingState);
    switch (result.outcome) {
    case FacebookRedirect::Token:
        // Clearing the state makes it good for one use: another change to the same redirect
        // address is then NotOurs and does not ask for the name again.
        m_pendingState.clear();
        m_token = result.token;
        m_nameRequests = 0;
        if (keepLoginInfos())
            setCryptedValue(kTokenKey, m_token);
        requestAccountName();
        webView()->hide();
        break;
    case FacebookRedirect::Refused:
        // The user said no: this window ends, the program goes on.
        qDebug() << "The user refused the login.";
        m_pendingState.clear();
        close();
        break;
    // The page stays in view and the state stays pending, so a later redirect of the same login
    // still counts.
    case FacebookRedirect::NotOurs:
    case FacebookRedirect::OtherError:
    case FacebookRedirect::NoResult:
        break;
    }
}

void ShareFacebook::webViewLoadFinished(bool ok)
{
    // Taken and cleared on each finished load, successful or not. A page that loads although one
    // of its parts was refused shows no error, and that refusal is not blamed for a later failure.
    const QString refused = m_gate->lastRefusedHost();
    m_gate->clearRefusals();
    if (!ok && !refused.isEmpty()) {
        deactivateOverlay();
        showError(tr("The login page wanted to open a page of %1, which is not a login page of Facebook.")
                      .arg(refused));
        close();
        return;
    }
    ShareBase::webViewLoadFinished(ok);
}

void ShareFacebook::requestAccountName()
{
    // A call while a request is out is dropped and does not count as an ask.
    if (m_awaiting != Request::None || !getNetworkManager())
        return;
    // The count is 1 after the first ask and 2 after the retry; if that brings no name either, the
    // third call ends the window here.
    if (m_nameRequests >= kNameRequests) {
        qWarning() << "Facebook gave no account name.";
        showError(tr("Facebook did not tell the name of the account. Please try again later."));
        close();
        return;
    }
    ++m_nameRequests;
    QNetworkRequest request(m_endpoints.accountName(m_token));
    request.setSslConfiguration(ShareRequests::tlsConfiguration());
    m_awaiting = Request::AccountName;
    getNetworkManager()->get(request);
}

void ShareFacebook::onHandlePostScreen()
{
    qDebug() << Q_FUNC_INFO;
    auto* account = findChild<QPushButton*>(QStringLiteral("accountName"));
    for (const char* name : {"labelTitle", "postTitle"})
        if (QWidget* widget = findChild<QWidget*>(QLatin1String(name)))
            widget->hide();
    qDebug() << "m_accountName" << (m_accountName.isEmpty() ? "empty" : "known");
    // This step is also reached before the name is known: the account widgets are hidden and the
    // name is asked for, and the answer leads back here.
    if (m_accountName.isEmpty()) {
        if (account)
            account->hide();
        if (QWidget* label = findChild<QWidget*>(QStringLiteral("labelAccount")))
            label->hide();
        requestAccountName();
    }
    if (account)
        account->setText(m_accountName);
}

void ShareFacebook::onHandleUpload()
{
    qDebug() << Q_FUNC_INFO;
    if (m_token.isEmpty() || m_accountName.isEmpty() || m_awaiting != Request::None) {
        // Not logged in yet, or a request is still out: nothing is posted.
        qDebug() << "No post before the login is complete.";
        deactivateOverlay();
        return;
    }
    const Reply fields{{kAccessToken, m_token}, {kMessage, getMessage()}};
    // Set before the post goes out, because the reply is matched against it. A refused post has to
    // set it back, or the check above would turn away the next upload.
    m_awaiting = Request::PhotoPost;
    performPostRequest(fields, kPhoto, m_endpoints.photos(), nullptr);
    // A hidden overlay is how a refused post shows here, so it has to be tested before
    // activateOverlay.
    if (overlay()->isHidden()) {
        // The base refused the post (an image it cannot send) and has told
        // the user.
        m_awaiting = Request::None;
        return;
    }
    activateOverlay(tr("Uploading image..."));
}

void ShareFacebook::onHandleViewScreen()
{
    qDebug() << "in view state arrived";
}

// Only keeps the text, since it comes without the request it answers; requestAnswered sorts that
// out. The flag tells an empty reply from none.
void ShareFacebook::onHandleHttpPostReply(QString reply)
{
    qDebug() << Q_FUNC_INFO;
    m_replyText = reply.trimmed();
    m_replyArrived = true;
}

// Compares operation and page, leaving the query aside, so the empty token used here still matches
// an address sent with a real one. The address is that of the request, not one a redirect led to.
ShareFacebook::Request ShareFacebook::requestOf(const QNetworkReply& reply) const
{
    const QUrl sent = reply.request().url();
    if (reply.operation() == QNetworkAccessManager::GetOperation
        && FacebookEndpoints::samePage(sent, m_endpoints.accountName(QString())))
        return Request::AccountName;
    if (reply.operation() == QNetworkAccessManager::PostOperation
        && FacebookEndpoints::samePage(sent, m_endpoints.photos()))
        return Request::PhotoPost;
    return Request::None;
}

void ShareFacebook::requestAnswered(QNetworkReply* reply)
{
    const Request answered = requestOf(*reply);
    // Taken out before any return, so the text of a reply that is passed over cannot be read as
    // the next one's.
    const bool withText = m_replyArrived;
    QString text = m_replyText;
    m_replyArrived = false;
    m_replyText.clear();
    // The manager is still signalling this reply, so it is deleted from the event loop and stays
    // usable until then.
    reply->deleteLater();
    if (answered == Request::None || answered != m_awaiting)
        return;
    // Cleared before processReply, whose post step may ask for the name again; requestAccountName
    // does nothing while a request is awaited.
    m_awaiting = Request::None;
    if (!withText) {
        // The base has told the user (an error status, or no answer). Without
        // the account's name the login cannot go on.
        if (answered == Request::AccountName && isVisible())
            close();
        return;
    }
    Reply parsed;
    parseReply(parsed, text);
    processReply(parsed, answered);
}

void ShareFacebook::parseReply(Reply& reply, QString& text) const
{
    qDebug() << Q_FUNC_INFO;
    FacebookReply::parse(reply, text);
}

void ShareFacebook::processReply(const Reply& reply, Request answered)
{
    qDebug() << Q_FUNC_INFO;
    // Names only: the values hold the account and what the service said.
    qDebug() << "Reply members:" << reply.keys();
    // The id is looked for before the error members: {"id":"12","message":"x"} counts as posted
    // and links to "photo.php?fbid=12" on the web host.
    if (answered == Request::PhotoPost && reply.contains(kPhotoId)) {
        setLinkToPostedImage(m_endpoints.photoPage(reply.value(kPhotoId)));
        handleViewScreen();
        return;
    }
    const bool error
        = reply.contains(kErrorCode) || reply.contains(kErrorMessage) || reply.contains(kErrorArray);
    // Text that is not a JSON object gives an empty map and so no error member; it is handled as
    // an answer without a name.
    if (answered == Request::AccountName && !error) {
        // No name, or an empty one, asks once more from the post step.
        m_accountName = reply.value(kName);
        if (keepLoginInfos() && !m_accountName.isEmpty())
            setCryptedValue(kNameKey, m_accountName);
        handlePostScreen();
        return;
    }
    // An error, or a post the service did not confirm with an id.
    qWarning() << "Facebook server responded an error!";
    qWarning() << "\"message\": " << (reply.contains(kErrorMessage) ? "given" : "none");
    qWarning() << "\"code\": " << reply.value(kErrorCode);
    deactivateOverlay();
    showError(tr("An error occurred while transfering the image to the extension."));
    close();
}

// exec() returns once the user has closed the box, so a caller's close() comes after the text
// could be read.
void ShareFacebook::showError(const QString& text)
{
    VMessageBox box(this, tr("Error"), text, VMessageBox::EButt_Ok);
    WindowPlacement::followStaysOnTop(&box, this);
    box.exec();
}

void ShareFacebook::onSaveLoginInfo()
{
    // Saves the pair or nothing, as the login step uses stored values only when both are there.
    if (!m_token.isEmpty() && !m_accountName.isEmpty()) {
        setCryptedValue(kNameKey, m_accountName);
        setCryptedValue(kTokenKey, m_token);
    } else {
        qDebug() << "Not all required login informations are available. Nothings get saved to the registry.";
    }
}

void ShareFacebook::onDeleteLoginInfo()
{
    // An empty value removes the stored one; the open window keeps its own.
    setCryptedValue(kNameKey, QString());
    setCryptedValue(kTokenKey, QString());
}
