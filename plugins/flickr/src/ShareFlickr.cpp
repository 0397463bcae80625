/*
 * Drives the share window through login, post and view. A login without a kept token asks for a
 * frob, opens the approval page with it in the web view, and trades it for a token once the page
 * address shows approval. Calls sent by sendCall are remembered in m_pending by their reply
 * object, and onHandleHttpPostReply uses that to tell which answer it holds. The web view handlers
 * run beside this and share m_loginPageShown, m_pageLoading and m_tokenAsked, which decide when
 * the page is shown, reloaded or acted on. An error reply ends the share in failShare.
 */
#include "flickr/ShareFlickr.h"

#include "flickr/FlickrSigning.h"
#include "flickr/NetworkCookieJar.h"
#include "sharebase/Overlay.h"
#include "sharebase/PageNetworkManager.h"
#include "sharebase/ShareRequests.h"
#include "sharebase/ShareWebView.h"
#include "sharebase/StoredLogins.h"
#include "sharebase/WindowPlacement.h"
#include "veneer/messagebox/VMessageBox.h"
#include "veneer/skins/SkinManager.h"

#include <QDesktopServices>
#include <QDomDocument>
#include <QKeyEvent>
#include <QLineEdit>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPushButton>
#include <QUrlQuery>
#include <QWebSettings>
#include <QtDebug>

namespace {

const QString FROB_METHOD = QStringLiteral("flickr.auth.getFrob");
const QString AUTH_METHOD = QStringLiteral("flickr.auth.getToken");
const QString USERNAME_METHOD = QStringLiteral("flickr.auth.checkToken");
const QString API_KEY_TXT = QStringLiteral("api_key");
const QString API_SIG_TXT = QStringLiteral("api_sig");
const QString AUTH_TOKEN_TXT = QStringLiteral("auth_token");
const QString METHOD_TXT = QStringLiteral("method");
const QString FROB_TXT = QStringLiteral("frob");
const QString PERM_TXT = QStringLiteral("perms");
const QString PERM_WRITE = QStringLiteral("write");
const QString PHOTO_TXT = QStringLiteral("photo");
const QString TITLE_TXT = QStringLiteral("title");
const QString DESCRIPTION_TXT = QStringLiteral("description");
const QString ERROR_TXT = QStringLiteral("err");
const QString MESSAGE_TXT = QStringLiteral("msg");
const QString TOKEN_TXT = QStringLiteral("token");
const QString USER_TXT = QStringLiteral("user");
const QString USERNAME_TXT = QStringLiteral("username");
const QString PHOTO_ID_TXT = QStringLiteral("photoid");

// Without a matching tag this gives a null element, whose text and attributes read as empty
// strings, so callers that must tell missing from empty check the tag list first.
QDomElement firstElement(const QDomDocument& document, const QString& tag)
{
    return document.elementsByTagName(tag).item(0).toElement();
}

} // namespace

// m_webHostName is filled from m_hosts, which works because the header declares m_hosts first;
// members are built in the order of their declaration.
ShareFlickr::ShareFlickr(QWidget* parent)
    : ShareBase(parent, EApp_Flickr, tr("Flickr"))
    , m_webHostName(m_hosts.webHostName())
    , m_browserNetwork(new PageNetworkManager(this))
{
    setLogo(QStringLiteral(":/flickr.png"));
    const QString invitation
        = tr("Login to Flickr to connect it to %0. After you connect, you can post scans directly on Flickr.")
              .replace(QStringLiteral("%0"), SkinManager::instance()->winMenu());
    setText(EText_LoginTitle, tr("Login to Flickr"));
    setText(EText_LoginDescription, invitation);
    setText(EText_ConnectTitle, tr("Connect to Flickr"));
    setText(EText_ConnectDescription, invitation);
    setText(EText_PostTitle, tr("Post to Flickr"));
    setText(EText_PostDescription, tr("Add the message you would like to post with the image."));
    setText(EText_ViewTitle, tr("View posted image on Flickr."));
    setText(EText_ViewDescription, tr("Your image was successfully uploaded to Flickr."));
    setText(EText_ViewLink, tr("Show post on Flickr"));
    resize(webView()->width() + 150, webView()->height());
    // The portal's sign-in pages need scripts.
    webView()->setJavascriptEnabled(true);
    webView()->setNetworkManager(m_browserNetwork);
    installCookieJar();
    // Cookies can arrive with any reply, so the jar is looked at after each finished request, not
    // only after a whole page.
    connect(m_browserNetwork, &QNetworkAccessManager::finished, this, &ShareFlickr::webViewRequestFinished);
    // Cleared again in webViewLoadFinished; between the two, a reload has to wait.
    connect(webView(), &ShareWebView::loadStarted, this, [this] { m_pageLoading = true; });
    // A share that ends (a refused login included) closes this window only,
    // even when it is the last one shown.
    setAttribute(Qt::WA_QuitOnClose, false);
}

ShareFlickr::~ShareFlickr()
{
    qDebug() << "virtual ShareFlickr::~ShareFlickr()";
}

QString ShareFlickr::getApplicationId() const
{
    return QStringLiteral("flickr");
}

QString ShareFlickr::getApplicationName() const
{
    return tr("Flickr");
}

// m_cookieJar has to follow each replacement, because webViewRequestFinished reads the cookies
// through it.
void ShareFlickr::installCookieJar()
{
    // The manager owns its jar and deletes the one replaced.
    m_cookieJar = new NetworkCookieJar(m_browserNetwork);
    m_browserNetwork->setCookieJar(m_cookieJar);
}

QString ShareFlickr::getMd5(const QString& s) const
{
    qDebug() << Q_FUNC_INFO;
    return FlickrSigning::md5Hex(s);
}

// The query keeps the order of the items, while the signature is made over the sorted map and
// added last. Each name may appear only once in items: the map would keep one value where the
// query carries both, and the signature would no longer match.
QUrl ShareFlickr::signedUrl(QUrl url, const Query& items) const
{
    QUrlQuery query;
    QMap<QString, QString> params;
    for (const auto& item : items) {
        query.addQueryItem(item.first, item.second);
        params.insert(item.first, item.second);
    }
    query.addQueryItem(API_SIG_TXT, getMd5(FlickrSigning::signingString(getTokenSecret(), params)));
    url.setQuery(query);
    return url;
}

void ShareFlickr::sendCall(Call call, const Query& items)
{
    QNetworkAccessManager* manager = getNetworkManager();
    if (!manager)
        return;
    QNetworkRequest request(signedUrl(m_hosts.apiEnd(), items));
    request.setSslConfiguration(ShareRequests::tlsConfiguration());
    QNetworkReply* reply = manager->get(request);
    // The reply object itself is the key, so the answer is matched to its call without looking at
    // the content.
    m_pending.insert(reply, call);
    // Removing the entry when the reply dies keeps a later reply allocated at the same address
    // from being taken for this call.
    connect(reply, &QObject::destroyed, this, [this, reply] { m_pending.remove(reply); });
}

// Starts each login from a clean state. A kept token skips the browser and goes to the post step,
// where the still empty user name makes onHandlePostScreen ask for the account; otherwise a new
// frob is requested.
void ShareFlickr::onHandleLoginScreen()
{
    qDebug() << Q_FUNC_INFO;
    m_loginPageShown = false;
    // Whatever an earlier login still waits for is not this login's answer.
    m_pending.clear();
    m_tokenAsked = false;
    m_accountAsks = 0;
    m_token.clear();
    m_userName.clear();
    if (keepLoginInfos()) {
        m_token = getCryptedValue(TOKEN_TXT);
        if (!m_token.isEmpty()) {
            // No login page is needed here. Setting the flag makes webViewRequestFinished return
            // at once, so the web view is not brought up.
            m_loginPageShown = true;
            handlePostScreen();
            return;
        }
    }
    requestFrob();
}

void ShareFlickr::requestFrob()
{
    qDebug() << Q_FUNC_INFO;
    sendCall(Call::Frob, {{METHOD_TXT, FROB_METHOD}, {API_KEY_TXT, getTokenKey()}});
}

// The page loads hidden behind the overlay; webViewRequestFinished shows it when the cookies mark
// the sign-in page.
void ShareFlickr::requestAuth(const QString& frob)
{
    qDebug() << Q_FUNC_INFO;
    const QUrl url = signedUrl(
        m_hosts.authEnd(), {{API_KEY_TXT, getTokenKey()}, {PERM_TXT, PERM_WRITE}, {FROB_TXT, frob}});
    overlay()->setProgress(0);
    webView()->hide();
    loadUrlInWebView(url);
}

void ShareFlickr::requestToken()
{
    // Set before the call goes out, so that another visit to the approval address does not trade
    // the same frob twice. The next frob reply clears it.
    m_tokenAsked = true;
    sendCall(Call::Token, {{API_KEY_TXT, getTokenKey()}, {METHOD_TXT, AUTH_METHOD}, {FROB_TXT, m_frob}});
}

// With kAccountAsks at 2, the first and second entry send a call and raise the count to 1 and 2; a
// third entry, reached when both answers named no account, ends the share instead. The limit is
// what stops the loop between the account reply and the post step.
void ShareFlickr::requestAccount()
{
    if (m_accountAsks >= kAccountAsks) {
        qWarning() << "The service names no account for the token; the share ends.";
        failShare(tr("The service names no account for this login."));
        return;
    }
    ++m_accountAsks;
    sendCall(Call::Account,
        {{API_KEY_TXT, getTokenKey()}, {AUTH_TOKEN_TXT, m_token}, {METHOD_TXT, USERNAME_METHOD}});
}

void ShareFlickr::onHandlePostScreen()
{
    qDebug() << Q_FUNC_INFO;
    // After a browser login the token reply has normally named the user already, so no further
    // call is made.
    if (!m_userName.isEmpty())
        return;
    requestAccount();
}

// Title and message are sent only when not empty. They are not trimmed, so a title of three spaces
// is sent and signed as it is.
void ShareFlickr::onHandleUpload()
{
    const QString title = findChild<QLineEdit*>(QStringLiteral("postTitle"))->text();
    const QString message = getMessage();
    QMap<QString, QString> fields{{API_KEY_TXT, getTokenKey()}, {AUTH_TOKEN_TXT, m_token}};
    if (!message.isEmpty())
        fields.insert(DESCRIPTION_TXT, message);
    if (!title.isEmpty())
        fields.insert(TITLE_TXT, title);
    // Signed last, over all the text fields collected so far; a field added after this line would
    // not be covered. The image is not part of the signed text.
    fields.insert(API_SIG_TXT, getMd5(FlickrSigning::signingString(getTokenSecret(), fields)));
    performPostRequest(fields, PHOTO_TXT, m_hosts.uploadEnd(), nullptr);
    activateOverlay(tr("Uploading image..."));
}

void ShareFlickr::onHandleViewScreen()
{
    qDebug() << Q_FUNC_INFO;
}

// Finds out which call was answered, handles an error reply for all of them alike, and only then
// reads what that call is meant to return. An upload reply that also held a token element would
// therefore not change the login.
void ShareFlickr::onHandleHttpPostReply(QString reply)
{
    qDebug() << "Reply si " << reply.size();
    QNetworkReply* answered = answeredReply();
    bool upload = false;
    // Only a starting value: the upload path returns before it is read, and the other path
    // overwrites it.
    Call call = Call::Frob;
    if (m_pending.contains(answered)) {
        // Taking the entry out means each reply is handled once.
        call = m_pending.take(answered);
    } else if (answered && answered->operation() == QNetworkAccessManager::PostOperation
        && answered->url() == m_hosts.uploadEnd()) {
        upload = true;
    } else {
        qDebug() << "A reply to a call no longer waited for is dropped.";
        return;
    }

    QDomDocument document;
    getDomDocument(reply, document);
    if (!document.elementsByTagName(ERROR_TXT).isEmpty()) {
        const QString message = firstElement(document, ERROR_TXT).attribute(MESSAGE_TXT);
        qDebug() << "An error occurred: " << message;
        failShare(message);
        return;
    }
    if (upload) {
        if (document.elementsByTagName(PHOTO_ID_TXT).isEmpty())
            return;
        setLinkToPostedImage(m_hosts.photoLink() + firstElement(document, PHOTO_ID_TXT).text());
        deactivateOverlay();
        handleViewScreen();
        return;
    }
    if (call == Call::Frob) {
        if (document.elementsByTagName(FROB_TXT).isEmpty())
            return;
        m_frob = firstElement(document, FROB_TXT).text();
        // A new frob may be traded once again.
        m_tokenAsked = false;
        requestAuth(m_frob);
        return;
    }
    if (document.elementsByTagName(TOKEN_TXT).isEmpty())
        return;
    // Token and account replies share this part, as both carry the token and the user. An empty
    // user name is accepted here and dealt with in the post step.
    m_token = firstElement(document, TOKEN_TXT).text();
    m_userName = firstElement(document, USER_TXT).attribute(USERNAME_TXT);
    findChild<QPushButton*>(QStringLiteral("accountName"))->setText(m_userName);
    if (keepLoginInfos())
        onSaveLoginInfo();
    // Leads on to onHandlePostScreen, which asks for the account if the name is still empty.
    handlePostScreen();
}

// Ends the share. The pending calls are forgotten first, because the message box runs its own
// event loop and replies arriving in it must not carry the login on. The overlay is lifted before
// the box appears. The box shows a fixed text; the service's message goes to setErrorMessage.
void ShareFlickr::failShare(const QString& message)
{
    m_pending.clear();
    setErrorMessage(message);
    deactivateOverlay();
    VMessageBox box(this, tr("Error"), tr("An error occurred while transfering the image to the extension."),
        VMessageBox::EButt_Ok);
    WindowPlacement::followStaysOnTop(&box, this);
    box.exec();
    close();
}

void ShareFlickr::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && !signedIn()) {
        // Nothing is posted for an account not known yet.
        event->accept();
        return;
    }
    ShareBase::keyPressEvent(event);
}

// Stores token and user together or not at all, so a token reply without a name does not overwrite
// a kept login.
void ShareFlickr::onSaveLoginInfo()
{
    if (m_token.isEmpty() || m_userName.isEmpty()) {
        qDebug() << "Not all required login informations are available. Nothings get saved to the registry.";
        return;
    }
    setCryptedValue(TOKEN_TXT, m_token);
    setCryptedValue(USER_TXT, m_userName);
}

void ShareFlickr::onDeleteLoginInfo()
{
    StoredLogins logins(applicationId());
    logins.removeValue(TOKEN_TXT);
    logins.removeValue(USER_TXT);
}

// A fresh jar drops the session cookies, so the login browser does not carry the old sign-in into
// the next login; the stored values are removed after that.
void ShareFlickr::deleteLoginInfo()
{
    installCookieJar();
    QWebSettings::clearMemoryCaches();
    onDeleteLoginInfo();
}

// Shows the hidden login page when the jar's cookies reveal it. The flag lets this happen once for
// each login, until onHandleLoginScreen resets it.
void ShareFlickr::webViewRequestFinished(QNetworkReply*)
{
    if (m_loginPageShown || !NetworkCookieJar::revealsLoginPage(m_cookieJar->allCookies()))
        return;
    m_loginPageShown = true;
    webView()->show();
    // A reload now would cancel the page still loading, and a page that
    // fails to load ends the share: it waits until that page has loaded.
    if (m_pageLoading)
        m_reloadWhenLoaded = true;
    else
        webView()->reload();
}

void ShareFlickr::webViewLoadProgress(int inProgress)
{
    // Progress is passed on only once the page is revealed; until then the overlay stays at the 0
    // set by requestAuth.
    if (m_loginPageShown)
        overlay()->setProgress(inProgress);
}

void ShareFlickr::webViewLoadFinished(bool ok)
{
    qDebug() << "webViewLoadFinished called";
    m_pageLoading = false;
    const QUrl url = webView()->url();
    // While the login page is still hidden the overlay stays up, so a load that finishes before
    // the cookies arrive does not uncover the window.
    if (m_loginPageShown || url.toString().contains(QLatin1String("about:blank")))
        deactivateOverlay();
    if (ok) {
        qDebug() << "webViewLoadFinished, url loaded: " << ShareRequests::loggable(url);
        if (m_reloadWhenLoaded) {
            // Cleared before reloading, since the reload ends in this method again and would
            // otherwise repeat without end.
            m_reloadWhenLoaded = false;
            webView()->reload();
        }
    } else {
        qWarning() << "webViewLoadFinished with errors";
        qWarning() << "URL loaded is: " << ShareRequests::loggable(url);
        showNoInternetAlert(false);
    }
    qWarning() << "webViewLoadFinished end";
}

void ShareFlickr::webViewUrlChanged(const QUrl& url)
{
    qDebug() << "webViewUrlChanged";
    const QUrlQuery query(url);
    // Only the names are logged, because the values can hold the key, the frob or the signature.
    for (const auto& item : query.queryItems())
        qDebug() << item.first;
    if (m_hosts.isPortalPage(url, QStringLiteral("/config/validate"))) {
        // The empty query tells the page after approval from the one requestAuth opened at the
        // same path, which carries key, permission, frob and signature.
        handleConnectScreen();
    } else if (m_hosts.isWebPage(url, QStringLiteral("/services/auth/")) && query.isEmpty()) {
        // The approval page, once for each ticket.
        if (!m_frob.isEmpty() && !m_tokenAsked)
            requestToken();
    }
}

// Links to the configured sign-in hosts stay in the login browser, so their cookies land in its
// jar; other links go to the desktop's browser.
void ShareFlickr::linkClickedInWebView(const QUrl& url)
{
    if (m_hosts.opensInLoginBrowser(url)) {
        loadUrlInWebView(url);
        webView()->setJavascriptEnabled(true);
        return;
    }
    QDesktopServices::openUrl(url);
}
