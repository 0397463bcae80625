/*
 * Runs a share from login to posted status as a chain of answers: each step sends one request,
 * notes in m_awaiting what it waits for and returns to the event loop. requestAnswered matches a
 * finished reply against that note, clears it and passes the body to the handler that starts the
 * next step. Between the two token requests the login browser takes over, and its callback address
 * brings the verifier. The steps share the token, its secret and the verifier, and each signature
 * is made from their values at that moment, so they must be set before the next request goes out.
 */
#include "twitter/ShareTwitter.h"

#include "sharebase/NetworkTime.h"
#include "sharebase/ShareRequests.h"
#include "sharebase/ShareWebView.h"
#include "sharebase/StoredLogins.h"
#include "sharebase/WindowPlacement.h"
#include "twitter/TwitterHosts.h"
#include "twitter/TwitterNames.h"
#include "twitter/TwitterReplies.h"
#include "veneer/messagebox/VMessageBox.h"
#include "veneer/skins/SkinManager.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPushButton>
#include <QStackedWidget>
#include <QUrlQuery>
#include <QtDebug>

using namespace Twitter;

namespace {

// The names under which a login is kept between runs. Saving, loading and deleting share them, and
// a changed name would leave stored logins unfound.
const QString kStoredToken = QStringLiteral("oauth_token");
const QString kStoredTokenSecret = QStringLiteral("oauth_token_secret");
const QString kStoredScreenName = QStringLiteral("screen_name");

// The service's own words from an error object ({"errors":[{"message":…}]}).
QString serviceMessageOf(const QJsonObject& object)
{
    // at(0) of an empty or absent array gives an undefined value, which reads on as an empty
    // object and then an empty string, so no step needs its own check.
    const QJsonValue first = object.value(QStringLiteral("errors")).toArray().at(0);
    const QString message = first.toObject().value(QStringLiteral("message")).toString();
    // A reply like {"error":"Over limit"} has no list and gives "Over limit"; with neither form
    // the result is empty and serviceRefused shows only its general sentence.
    return message.isEmpty() ? object.value(QStringLiteral("error")).toString() : message;
}

} // namespace

ShareTwitter::ShareTwitter(QWidget* parent)
    : ShareBase(parent, EApp_Twitter, tr("Twitter"))
{
    setLogo(QStringLiteral(":/twitter.png"));
    setText(EText_LoginTitle, tr("Login to Twitter"));
    // The placeholder is filled after tr(), so a translation has to keep %0.
    setText(EText_LoginDescription,
        tr("Login to Twitter to connect it to %0. After you login, you can post scans directly on Twitter.")
            .replace(QStringLiteral("%0"), SkinManager::instance()->winMenu()));
    setText(EText_ConnectTitle, QString());
    setText(EText_ConnectDescription, QString());
    setText(EText_PostTitle, tr("Post to Twitter"));
    setText(EText_PostDescription, tr("Add the message you would like to post with the image."));
    setText(EText_ViewTitle, tr("View posted image on Twitter."));
    setText(EText_ViewDescription, tr("Your image was successfully uploaded to Twitter."));
    setText(EText_ViewLink, tr("Show post on Twitter"));

    // The login browser stays on the service's pages: a form or link that
    // leads elsewhere is never followed, and ends this login attempt.
    webView()->setNavigationFilter([this](const QUrl& url) {
        // The blank page has to pass, because leftTheService loads it to clear a page that doesn't
        // belong here.
        return url == QUrl(QStringLiteral("about:blank"))
            || TwitterHosts::isAllowedLoginPage(url, serviceHost());
    });
    // Pages refused by the filter and pages caught later in webViewUrlChanged end in the same
    // handler.
    connect(webView(), &ShareWebView::navigationRefused, this, &ShareTwitter::leftTheService);
}

ShareTwitter::~ShareTwitter() = default;

const QString& ShareTwitter::serviceUrl() const
{
    return TwitterHosts::webHost();
}

TwitterOAuth ShareTwitter::oauth() const
{
    // A new signer is built for each call from the login state as it is now. The order follows
    // TwitterOAuth::State, whose five members are all strings, so two swapped values would still
    // compile and give a wrong signature.
    return TwitterOAuth({getTokenKey(), getTokenSecret(), m_oauthToken, m_oauthTokenSecret, m_oauthVerifier});
}

QString ShareTwitter::getRequestTimestamp() const
{
    return NetworkTime().requestTimestamp();
}

QByteArray ShareTwitter::generateAuthorizationHeader(const QUrl& url, ShareBase::HttpMethod method)
{
    // Timestamp and nonce are asked for anew at each call, so a header belongs to one request and
    // is not to be kept for another.
    return oauth().authorizationHeader(url, method, getRequestTimestamp().toUtf8(), getNonce().toUtf8());
}

QByteArray ShareTwitter::generateSignatureBase(
    const QUrl& url, ShareBase::HttpMethod method, const QByteArray& timestamp, const QByteArray& nonce) const
{
    return oauth().generateSignatureBase(url, method, timestamp, nonce);
}

QString ShareTwitter::getSigningKey() const
{
    return oauth().getSigningKey();
}

bool ShareTwitter::parseReply(const QString& reply, QMap<QString, QString>& params) const
{
    return TwitterOAuth::parseReply(reply, params);
}

void ShareTwitter::onHandleLoginScreen()
{
    // Should the login screen come up again, the flag keeps this connection single. A second one
    // would run requestAnswered twice for one reply, the second time with the body already taken.
    if (!m_watchingReplies && getNetworkManager()) {
        // ShareRequests handles each reply first (its body reaches
        // onHandleHttpPostReply, its failures the user); the reply itself
        // then tells which request it answers.
        connect(getNetworkManager(), &QNetworkAccessManager::finished, this, &ShareTwitter::requestAnswered);
        m_watchingReplies = true;
    }
    m_loggedIn = false;
    m_loginAttempts = 0;
    // A stored login counts only with all three values. If one is missing, the login starts over
    // and requestFrob clears the token and secret just read.
    if (keepLoginInfos()) {
        m_oauthToken = getCryptedValue(kStoredToken);
        m_oauthTokenSecret = getCryptedValue(kStoredTokenSecret);
        m_screenName = getCryptedValue(kStoredScreenName);
        if (!m_oauthToken.isEmpty() && !m_oauthTokenSecret.isEmpty() && !m_screenName.isEmpty()) {
            // A verifier belongs to the login that brought it, not to these.
            m_oauthVerifier.clear();
            m_loggedIn = true;
            handlePostScreen();
            return;
        }
    }
    requestFrob();
}

void ShareTwitter::requestFrob()
{
    qDebug() << "requestFrob";
    // Counted at the start, since loginFailed calls this method again as long as the count is
    // below kLoginAttempts.
    ++m_loginAttempts;
    // A new login starts from nothing: no token of the last one, and no
    // verifier, which belongs to the request token it was given for.
    m_oauthToken.clear();
    m_oauthTokenSecret.clear();
    m_oauthVerifier.clear();
    // The header is signed inside this call, so the clearing has to come first: a token left over
    // would enter the signature.
    sendSignedGet(QUrl(TwitterHosts::apiEndPoint() + g_apiRequestAdr), Awaiting::RequestToken);
}

void ShareTwitter::requestTokenVerifier()
{
    QUrl authorize(TwitterHosts::apiEndPoint() + g_apiAuthorizeAdr);
    QUrlQuery query;
    // QUrlQuery leaves a "+" as it stands, which a server may read as a space, so the token is
    // encoded before it is added.
    query.addQueryItem(g_oauthTokenTxt, percentEncode(m_oauthToken));
    authorize.setQuery(query);
    // Set before the page loads: in any other state callbackReceived ignores the callback, and
    // leftTheService blanks the page without ending the attempt.
    m_awaiting = Awaiting::Authorization;
    // No network reply answers this step. With the pointer empty, isAwaited drops whatever
    // finishes while the user is on the page.
    m_awaitedReply = nullptr;
    webView()->show();
    loadUrlInWebView(authorize);
}

void ShareTwitter::requestAccessToken()
{
    qDebug() << "requestAccessToken";
    webView()->hide();
    // Signed with the request token, its secret and the verifier, which callbackReceived has
    // stored just before.
    sendSignedGet(QUrl(TwitterHosts::apiEndPoint() + g_apiAccessAdr), Awaiting::AccessToken);
}

void ShareTwitter::sendSignedGet(const QUrl& url, Awaiting awaiting)
{
    QNetworkAccessManager* manager = getNetworkManager();
    if (!manager)
        return;
    QNetworkRequest request(url);
    request.setSslConfiguration(ShareRequests::tlsConfiguration());
    // The header is made for the very address that is requested, because the signature covers its
    // path and query.
    request.setRawHeader(g_authHeader.toUtf8(), generateAuthorizationHeader(url, GET));
    m_awaiting = awaiting;
    // The finished signal comes from the event loop, after get() has returned, so the pointer is
    // in place when requestAnswered compares it.
    m_awaitedReply = manager->get(request);
}

void ShareTwitter::onHandleHttpPostReply(QString reply)
{
    m_answerText = reply;
    // A flag of its own, because an empty body is an answer too and can't be told from a missing
    // one by the text. Which request the body answers is settled later, in requestAnswered.
    m_answerArrived = true;
}

bool ShareTwitter::isAwaited(QNetworkReply* reply) const
{
    // performPostRequest leaves no reply pointer here to compare with, so the upload is recognised
    // by its operation and address.
    if (m_awaiting == Awaiting::Upload) {
        // The upload is sent by ShareBase; it is the one post to the media
        // address.
        return reply->operation() == QNetworkAccessManager::PostOperation
            && reply->url() == TwitterHosts::uploadEndPoint();
    }
    return m_awaitedReply && reply == m_awaitedReply.data();
}

void ShareTwitter::requestAnswered(QNetworkReply* reply)
{
    // The body is taken and cleared for every reply, even one that is then dropped. Left behind,
    // it would pass for the answer to a later reply that failed without a body.
    const QString text = m_answerText;
    const bool arrived = m_answerArrived;
    m_answerText.clear();
    m_answerArrived = false;
    if (!isAwaited(reply)) {
        qDebug() << "A reply that answers no awaited request is dropped:"
                 << ShareRequests::loggable(reply->url());
        return;
    }
    // Cleared before the handler runs, because the handler sets the next state. Clearing
    // afterwards would wipe the Authorization that follows a request token, and the callback would
    // then be ignored.
    const Awaiting answered = m_awaiting;
    m_awaiting = Awaiting::Nothing;
    m_awaitedReply = nullptr;
    // No body means that the request failed. For the two token requests this counts as a failed
    // attempt, but only while the window is visible, so that a closed one starts no new login.
    if (!arrived) {
        // ShareRequests has told the user already (a refusal of the service,
        // or no answer, which closes the window).
        if ((answered == Awaiting::RequestToken || answered == Awaiting::AccessToken) && isVisible())
            loginFailed(tr("Twitter did not answer the login."));
        return;
    }
    handleAnswer(answered, text);
}

void ShareTwitter::handleAnswer(Awaiting answered, const QString& text)
{
    QMap<QString, QString> params;
    switch (answered) {
    case Awaiting::RequestToken:
        // Exactly these three fields are accepted: with one missing or a fourth key added, the
        // attempt has failed.
        if (parseReply(text, params) && params.size() == 3 && params.contains(g_oauthTokenTxt)
            && params.contains(g_oauthTokenSecretTxt) && params.contains(g_oauthCallbackConfirmedTxt))
            requestTokenReceived(params);
        else
            loginFailed(tr("Twitter did not give a request token."));
        break;
    case Awaiting::AccessToken:
        // Unlike the request token's answer, this one may carry further fields. The user id has to
        // be present but is not kept.
        if (parseReply(text, params) && params.contains(g_userIdTxt) && params.contains(g_screenNameTxt)
            && !params.value(g_oauthTokenTxt).isEmpty() && !params.value(g_oauthTokenSecretTxt).isEmpty())
            accessTokenReceived(params);
        else
            loginFailed(tr("Twitter did not give an access token."));
        break;
    case Awaiting::Upload:
    case Awaiting::Status: {
        // Read as data, never run: a reply that is no JSON ends the share.
        QJsonParseError error;
        const QJsonDocument document = TwitterReplies::readJson(text.toUtf8(), error);
        // This is treated harder than a refusal: a JSON error object reaches serviceRefused and
        // leaves the window open, while text that is no JSON closes it. A JSON array passes this
        // test, but its object() is empty, so the handlers take it as a refusal without a message.
        if (error.error != QJsonParseError::NoError) {
            qWarning() << "Error: Something went wrong during uploading the image to Twitter";
            showError(tr("Cannot upload the image to Twitter!"));
            close();
        } else if (answered == Awaiting::Upload) {
            uploadAnswered(document.object());
        } else {
            statusAnswered(document.object());
        }
        break;
    }
    // isAwaited matches no reply in these two states; the cases complete the enum.
    case Awaiting::Authorization:
    case Awaiting::Nothing:
        break;
    }
}

void ShareTwitter::requestTokenReceived(const QMap<QString, QString>& params)
{
    // Stored before the page opens, since the token goes into its address and callbackReceived
    // compares the answer with it. The secret is needed for signing the access token request.
    m_oauthToken = params.value(g_oauthTokenTxt);
    m_oauthTokenSecret = params.value(g_oauthTokenSecretTxt);
    requestTokenVerifier();
}

void ShareTwitter::webViewUrlChanged(const QUrl& url)
{
    // Tested before the allowed pages, because isAllowedLoginPage accepts the callback's host as
    // well and the answer would pass as one more page.
    if (TwitterHosts::isCallback(url)) {
        callbackReceived(url);
        return;
    }
    // A redirect is not asked for before it is followed: a page it brought
    // from elsewhere is dropped when it shows.
    if (!url.isEmpty() && url != QUrl(QStringLiteral("about:blank"))
        && !TwitterHosts::isAllowedLoginPage(url, serviceHost()))
        leftTheService(url);
}

void ShareTwitter::leftTheService(const QUrl& url)
{
    qWarning() << "The login browser may not leave the service for" << ShareRequests::loggable(url);
    // loginFailed moves m_awaiting on, so a second report of the same page takes the other branch
    // and only blanks the browser instead of using up another attempt.
    if (m_awaiting == Awaiting::Authorization)
        loginFailed(tr("The login page led away from Twitter."));
    else
        loadUrlInWebView(QUrl(QStringLiteral("about:blank")));
}

void ShareTwitter::callbackReceived(const QUrl& url)
{
    // An accepted callback moves the state on to AccessToken, so the same address reported twice
    // doesn't send the verifier twice.
    if (m_awaiting != Awaiting::Authorization) {
        qDebug() << "A callback without a login under way is ignored";
        return;
    }
    const QUrlQuery query(url);
    const QString token = query.queryItemValue(g_oauthTokenTxt, QUrl::FullyDecoded);
    const QString verifier = query.queryItemValue(g_oauthVerifierTxt, QUrl::FullyDecoded);
    const QString denied = query.queryItemValue(QStringLiteral("denied"), QUrl::FullyDecoded);
    // A denial names the token it refuses. One for the token of an earlier attempt doesn't match,
    // falls to the check below and is ignored.
    if (!denied.isEmpty() && denied == m_oauthToken) {
        loginFailed(tr("The login to Twitter was refused."));
        return;
    }
    // With m_oauthToken "abc", "?oauth_token=abc&oauth_verifier=xyz" is accepted. Another token,
    // an empty verifier or a third item is ignored, and the state stays Authorization, so the
    // right callback can still arrive.
    if (token.isEmpty() || token != m_oauthToken || verifier.isEmpty() || query.queryItems().size() != 2) {
        qWarning() << "A callback that does not answer this login is ignored";
        return;
    }
    m_oauthVerifier = verifier;
    requestAccessToken();
}

void ShareTwitter::accessTokenReceived(const QMap<QString, QString>& params)
{
    // The access token takes the place of the request token in the same members, and signs the
    // upload and the status from here on.
    m_oauthToken = params.value(g_oauthTokenTxt);
    m_oauthTokenSecret = params.value(g_oauthTokenSecretTxt);
    m_screenName = params.value(g_screenNameTxt);
    // Set before saving, because onSaveLoginInfo stores nothing without it; onHandleUpload asks
    // for it too.
    m_loggedIn = true;
    m_loginAttempts = 0;
    showAccount();
    if (keepLoginInfos())
        onSaveLoginInfo();
    handlePostScreen();
}

void ShareTwitter::loginFailed(const QString& reason)
{
    qWarning() << "Login failed:" << reason;
    // The error box below runs an event loop in which late replies and callbacks still arrive.
    // With nothing awaited, they are dropped.
    m_awaiting = Awaiting::Nothing;
    m_awaitedReply = nullptr;
    // After the first failure the count is 1, and 1 < 2 starts the second login. After that one
    // fails, 2 < 2 is false and the window closes.
    if (m_loginAttempts < kLoginAttempts) {
        requestFrob();
        return;
    }
    // Only this window ends; the program goes on.
    showError(tr("Cannot log in to Twitter!") + QLatin1Char('\n') + reason);
    close();
}

void ShareTwitter::showAccount()
{
    // Found by its object name in the form; without such a button the name is simply not shown.
    if (auto* account = findChild<QPushButton*>(QStringLiteral("accountName")))
        account->setText(m_screenName);
}

void ShareTwitter::onHandlePostScreen()
{
    // A stored login never passes through accessTokenReceived, so the name is filled in here as
    // well.
    showAccount();
    for (const char* name : {"labelTitle", "postTitle"})
        if (auto* widget = findChild<QWidget*>(QLatin1String(name)))
            widget->hide();
}

void ShareTwitter::onHandleUpload()
{
    if (!m_loggedIn) {
        // Nothing is posted without a login.
        deactivateOverlay();
        return;
    }
    const QUrl url = TwitterHosts::uploadEndPoint();
    // The signature covers the bare address and the OAuth fields; the image takes no part in it.
    const QMap<QString, QString> headers{
        {g_authHeader, QString::fromUtf8(generateAuthorizationHeader(url, POST))}};
    // The state alone marks the upload as awaited. The pointer is emptied because isAwaited
    // doesn't use it for this step.
    m_awaiting = Awaiting::Upload;
    m_awaitedReply = nullptr;
    performPostRequest(QMap<QString, QString>(), g_mediaDataTxt, url, &headers);
}

void ShareTwitter::uploadAnswered(const QJsonObject& object)
{
    // The id is read in its text form: a long number read as a double is exact only up to 2^53. A
    // missing or non-text value gives an empty string and counts as a refusal.
    const QString mediaId = object.value(QStringLiteral("media_id_string")).toString();
    qDebug() << "media ID = " << mediaId;
    if (mediaId.isEmpty()) {
        serviceRefused(serviceMessageOf(object));
        return;
    }
    postLinkToTwitter(mediaId);
}

void ShareTwitter::postLinkToTwitter(const QString& mediaId)
{
    const QString status = percentEncode(getMessage());
    QUrlQuery query;
    query.addQueryItem(g_statusKey, status);
    query.addQueryItem(g_mediaIdsTxt, percentEncode(mediaId));
    // This address is only signed, never requested. OAuth signs the fields of a urlencoded form
    // like query items, so they are put into a query here, while the request goes to the bare
    // address with the fields in its body.
    QUrl signing = TwitterHosts::statusUpdateAddress();
    signing.setQuery(query);

    const QUrl address = TwitterHosts::statusUpdateAddress();
    QNetworkRequest request(address);
    request.setSslConfiguration(ShareRequests::tlsConfiguration());
    request.setHeader(
        QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    request.setRawHeader(g_authHeader.toUtf8(), generateAuthorizationHeader(signing, POST));
    // The body must carry the same fields and values as the signed query. A field added to only
    // one of them would make the service compute another signature and refuse the post.
    const QByteArray body = (g_statusKey + QLatin1Char('=') + status + QLatin1Char('&') + g_mediaIdsTxt
        + QLatin1Char('=') + percentEncode(mediaId))
                                .toUtf8();
    qDebug() << "POST Link request url = " << ShareRequests::loggable(address);
    QNetworkAccessManager* manager = getNetworkManager();
    if (!manager)
        return;
    m_awaiting = Awaiting::Status;
    m_awaitedReply = manager->post(request, body);
}

void ShareTwitter::statusAnswered(const QJsonObject& object)
{
    // A missing step in entities, media or url reads as an empty value, so a reply without a
    // picture link ends in the refusal below.
    const QJsonArray media
        = object.value(QStringLiteral("entities")).toObject().value(QStringLiteral("media")).toArray();
    const QString link = media.at(0).toObject().value(QStringLiteral("url")).toString();
    qDebug() << "twitUrl = " << link;
    if (link.isEmpty()) {
        serviceRefused(serviceMessageOf(object));
        return;
    }
    setLinkToPostedImage(link);
    handleViewScreen();
}

// By now requestAnswered has cleared m_awaiting and the login is kept, so another try starts
// afresh with the upload. An empty message leaves the general sentence alone.
void ShareTwitter::serviceRefused(const QString& serviceMessage)
{
    // The user sees why and may post again.
    deactivateOverlay();
    QString text = tr("Cannot upload the image to Twitter!");
    if (!serviceMessage.isEmpty())
        text += QLatin1Char('\n') + serviceMessage;
    showError(text);
}

void ShareTwitter::showError(const QString& text)
{
    VMessageBox box(this, tr("Error"), text, VMessageBox::EButt_Ok);
    // Without this, a share window that stays on top could cover its own modal box.
    WindowPlacement::followStaysOnTop(&box, this);
    // Blocks until the user answers, so callers that close the window do so only after the text
    // was seen.
    box.exec();
}

void ShareTwitter::onSaveLoginInfo()
{
    // All three values or none are stored, because onHandleLoginScreen takes up only a complete
    // set.
    if (m_oauthToken.isEmpty() || m_oauthTokenSecret.isEmpty() || m_screenName.isEmpty() || !m_loggedIn) {
        qDebug() << "Not all required login informations are available. Nothings get saved to the registry.";
        return;
    }
    setCryptedValue(kStoredToken, m_oauthToken);
    setCryptedValue(kStoredTokenSecret, m_oauthTokenSecret);
    setCryptedValue(kStoredScreenName, m_screenName);
}

void ShareTwitter::onDeleteLoginInfo()
{
    // Only the stored copy is removed here; the login held in the members stays as it is.
    StoredLogins logins(applicationId());
    for (const QString& key : {kStoredToken, kStoredTokenSecret, kStoredScreenName})
        logins.removeValue(key);
}

void ShareTwitter::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const auto* pages = findChild<QStackedWidget*>(QStringLiteral("stackedWidget"));
    // Pages 0 and 1 swallow both Return and the keypad's Enter. The event is accepted so that it
    // doesn't travel on to a parent; from page 2 on ShareBase decides.
    if (enter && pages && pages->currentIndex() <= 1) {
        // Before the login is done there is nothing to post, and nothing to
        // skip to.
        event->accept();
        return;
    }
    ShareBase::keyPressEvent(event);
}
