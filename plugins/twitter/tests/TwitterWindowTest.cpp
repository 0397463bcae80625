// The Twitter share window as a user meets it: its login typed into the
// service's page in the embedded browser, the scan posted with a message and
// the posted link opened, against the loopback stand-in of the service,
// which checks every signature on its own.

#include "OpenedUrls.h"
#include "TwitterLoginPage.h"
#include "TwitterService.h"
#include "testsupport/QtMessages.h"
#include "twitter/ShareTwitter.h"
#include "twitter/ShareTwitterPlugin.h"

#include "DialogDriver.h"
#include "framework/GenericLazySingleton.h"
#include "keychain/InMemoryKeychain.h"
#include "settings/TemporarySettingsFolders.h"
#include "sharebase/Overlay.h"
#include "sharebase/PathsPool.h"
#include "sharebase/ShareStore.h"
#include "testsupport/Eventually.h"
#include "testsupport/TestOutput.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QWebView>

#include <memory>

namespace {

using namespace std::chrono_literals;

const QString kService = QStringLiteral("ShareTwitter");
// The keychain entry in which a kept login is looked up directly, without going through the
// window.
const QString kKeyring = QStringLiteral("Pebble Cord/extensions/ShareTwitter");

// Gives the same pixels on every call, so an uploaded picture can be compared with a fresh scan().
// Ten dark lines run from y = 40 to y = 148, and their blue value rises with y from 100 to 208, so
// swapped or shifted lines would show.
QImage scan()
{
    QImage image(320, 200, QImage::Format_RGB32);
    image.fill(QColor(250, 245, 230));
    for (int y = 40; y < 160; y += 12)
        for (int x = 30; x < 290; ++x)
            image.setPixel(x, y, qRgb(30, 30, 60 + y));
    return image;
}

// Typed key by key; letters beyond ASCII as a keyboard layout gives them.
void typeText(QWidget* widget, const QString& text)
{
    for (const QChar c : text) {
        // keyClick takes a plain char, which suits ASCII. In the message typed below, "ü" and "ß"
        // take the other branch, where the key event carries the character as text.
        if (c.unicode() < 128)
            QTest::keyClick(widget, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// Runs the real plugin and window against a local service, an in-memory keychain and temporary
// settings folders. Tests start with plugin.execute(), which opens the window, then drive its
// widgets and wait with eventually() for a page change, a message box or the window's end.
// GoogleTest builds a new fixture for each test, so the service's counts and the keychain start
// afresh.
class TwitterWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(service.start());
        auto* paths = Utilities::GenericLazySingleton<pb_utilities::PathsPool>::instance();
        // The paths singleton outlives a single test, so it is initialised again before the
        // credentials are written into its user extensions folder.
        paths->reInit();
        ASSERT_TRUE(TwitterService::writeCredentials(
            paths->extensionsDir(pb_utilities::Paths::EScope_User) + QStringLiteral("/ShareTwitter")));
        answerMessageBoxes();
        // The plugin hands over its window through this signal, and showing it is left to the
        // receiver. Connecting before any execute() lets a test check window as soon as that call
        // returns. The cast gives null for a window of another type, which the same check catches.
        QObject::connect(
            &plugin, &PluginNotThreaded::signalDialogOpened, [this](QMainWindow* shown, const QString&) {
                window = qobject_cast<ShareTwitter*>(shown);
                shown->show();
            });
    }
    void TearDown() override
    {
        // The window has to go while the plugin, service and keychain still exist, as they are
        // members destroyed after TearDown. A window that has closed and been deleted already has
        // set the pointer to null.
        if (window)
            delete window.data();
        // Objects given to deleteLater() normally wait for an event loop to delete them. None is
        // sure to run after this point, so they are deleted here.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Gives null when the window has no such child; callers use the result unchecked, so the name
    // and type must match the window's widgets.
    template <class T> T* find(const char* name) const { return window->findChild<T*>(QLatin1String(name)); }
    // The tests below meet page 0 during the login, page 2 at the post step and page 3 once the
    // post is out.
    int page() const { return find<QStackedWidget>("stackedWidget")->currentIndex(); }
    bool overlayShown() const { return window->overlay()->isVisible(); }
    QWebView* browser() const { return TwitterLoginPage::browserOf(window); }
    void picture(const char* name) const { dialogdriver::savePicture(window, "TwitterWindow", name); }

    bool loginPageShown() const { return TwitterLoginPage::shown(window); }
    // A failed ASSERT leaves just this helper, not the test that called it. The same holds for
    // typeLogin and logIn.
    void clickElement(const char* selector) const
    {
        ASSERT_TRUE(TwitterLoginPage::click(window, QLatin1String(selector))) << selector;
    }
    void typeLogin(const QString& user, const QString& password) const
    {
        ASSERT_TRUE(TwitterLoginPage::typeLogin(window, user, password));
    }

    // Message boxes are answered as a user would, their texts kept. A
    // timer, as a box may come up inside any wait, even inside another
    // box's loop.
    void answerMessageBoxes()
    {
        m_answerer.setInterval(20);
        QObject::connect(&m_answerer, &QTimer::timeout, [this] {
            // With no modal widget, another kind of dialog, or a box not yet shown or without
            // buttons, nothing is done and the next tick, 20 ms later, looks again.
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible() || box->buttons().isEmpty())
                return;
            // The text and the picture are taken before the click, because the click can close the
            // box and end its life.
            boxes << box->text();
            dialogdriver::savePicture(box, "TwitterWindow", "message-box.png");
            QTest::mouseClick(box->buttons().first(), Qt::LeftButton);
        });
        m_answerer.start();
    }

    // Logs in through the page and waits for the post step.
    void logIn()
    {
        plugin.execute(scan());
        ASSERT_TRUE(window);
        ASSERT_TRUE(loginPageShown());
        typeLogin(TwitterService::kUser, TwitterService::kPassword);
        clickElement("#allow");
        ASSERT_TRUE(testsupport::eventually([&] { return page() == 2; }, 20s))
            << service.calls().join(", ").toStdString();
    }

    // Order matters: members are built from top to bottom and destroyed in reverse. The folders,
    // keychain and service are there before the plugin is created and outlast it, and useKeychain
    // goes before the keychain it refers to.
    platform::settings::TemporarySettingsFolders folders;
    platform::keychain::InMemoryKeychain keychain;
    platform::keychain::ScopedKeychain useKeychain{keychain};
    TwitterService service;
    OpenedUrls opened;
    ShareTwitterPlugin plugin{QStringLiteral("Twitter"), kService};
    // Turns null by itself when the window is deleted, so window.isNull() is how the tests see
    // that it has closed.
    QPointer<ShareTwitter> window;
    QStringList boxes;
    QTimer m_answerer;
};

TEST_F(TwitterWindowTest, ALoginTypedIntoThePageLeadsToAPostWhoseLinkOpens)
{
    // Held by pointer so that the capture can be ended before its messages are checked.
    auto log = std::make_unique<testsupport::QtMessages>();
    // Set before the window opens, so that this login is kept; the second window further down
    // depends on it.
    ShareStore::open(kService)->setValue(ShareStore::kKeepLoginInfos, true);
    plugin.execute(scan());
    ASSERT_TRUE(window);
    ASSERT_TRUE(loginPageShown());
    EXPECT_EQ(find<QLabel>("title")->text(), QStringLiteral("Login to Twitter"));
    picture("1-login.png");

    // Return before the login is done posts nothing and skips nothing.
    QTest::keyClick(window, Qt::Key_Return);
    EXPECT_EQ(page(), 0);

    typeLogin(TwitterService::kUser, TwitterService::kPassword);
    picture("2-login-typed.png");
    clickElement("#allow");
    ASSERT_TRUE(testsupport::eventually([&] { return page() == 2; }, 20s))
        << service.calls().join(", ").toStdString();
    EXPECT_EQ(find<QPushButton>("accountName")->text(), TwitterService::kScreenName);
    EXPECT_FALSE(find<QLineEdit>("postTitle")->isVisible());

    // The request token call carries no token; the access token call the
    // request token and the verifier the callback brought.
    EXPECT_EQ(service.calls(), QStringList({"GET /oauth/request_token", "GET /oauth/access_token"}));
    EXPECT_FALSE(service.authorizationOf("/oauth/request_token").contains("oauth_token"));
    EXPECT_FALSE(service.authorizationOf("/oauth/request_token").contains("oauth_callback"));
    EXPECT_TRUE(service.authorizationOf("/oauth/access_token").value("oauth_token").startsWith("rt1-"));
    EXPECT_FALSE(service.authorizationOf("/oauth/access_token").value("oauth_verifier").isEmpty());

    // 140 characters with every character that needs encoding.
    QString message = QStringLiteral("Notes & sums: 1+1=2 #maths 100% über straße ");
    while (message.size() < 140)
        message += QChar(QLatin1Char('a' + message.size() % 26));
    auto* box = find<QPlainTextEdit>("postMessage");
    box->setFocus();
    typeText(box, message);
    // Makes sure the typing arrived whole, so that a difference in postedStatus() further down can
    // be blamed on the sending.
    ASSERT_EQ(box->toPlainText(), message);
    picture("3-post.png");
    QTest::mouseClick(find<QPushButton>("postButton"), Qt::LeftButton);
    ASSERT_TRUE(testsupport::eventually([&] { return page() == 3; }, 20s))
        << service.calls().join(", ").toStdString();
    EXPECT_FALSE(overlayShown());
    EXPECT_EQ(find<QPushButton>("link")->text(), QStringLiteral("Show post on Twitter"));
    picture("4-view.png");

    EXPECT_TRUE(service.rejected().isEmpty()) << service.rejected().join(", ").toStdString();
    EXPECT_EQ(service.postedStatus(), message);
    // The id is above 2^53 (9007199254740992) and odd, so a double could not hold it exactly; a
    // match shows that it was not passed on as one.
    EXPECT_EQ(service.postedMediaIds(), QStringLiteral("710511363345354753"));
    // After a fresh login the verifier still signs the posts.
    EXPECT_FALSE(service.authorizationOf("/1.1/media/upload.json").value("oauth_verifier").isEmpty());
    QImage uploaded;
    ASSERT_TRUE(uploaded.loadFromData(service.uploadedImage()));
    // The decoder may choose another pixel format, so the picture is converted to the format of
    // scan() before comparing. Equality needs a lossless upload format.
    EXPECT_EQ(uploaded.convertToFormat(QImage::Format_RGB32), scan());

    QTest::mouseClick(find<QPushButton>("link"), Qt::LeftButton);
    EXPECT_EQ(opened.urls, QList<QUrl>{QUrl(TwitterService::kPostedLink)});
    // Opening the link also closes the window, which must be gone before the next execute() sets
    // the pointer anew.
    ASSERT_TRUE(testsupport::eventually([&] { return window.isNull(); }));

    // The kept login opens the next window at the post step, and its posts
    // are signed with the access token alone.
    EXPECT_EQ(keychain.read(kKeyring, QStringLiteral("screen_name")).secret, TwitterService::kScreenName);
    plugin.execute(scan());
    ASSERT_TRUE(window);
    ASSERT_TRUE(testsupport::eventually([&] { return page() == 2; }));
    EXPECT_EQ(find<QPushButton>("accountName")->text(), TwitterService::kScreenName);
    // The same key that did nothing on page 0 sends the post here.
    QTest::keyClick(window, Qt::Key_Return);
    ASSERT_TRUE(testsupport::eventually([&] { return page() == 3; }, 20s));
    // The first window's upload did carry a verifier, so this check relies on authorizationOf()
    // giving the latest request for the path.
    EXPECT_FALSE(service.authorizationOf("/1.1/media/upload.json").contains("oauth_verifier"));
    EXPECT_EQ(service.calls().count(QStringLiteral("GET /oauth/request_token")), 1);
    EXPECT_TRUE(service.rejected().isEmpty());

    // No token, secret, verifier or password reached the log.
    const QStringList messages = log->messages();
    log.reset();
    // Guards the loop below, which would pass without checking anything if no messages had been
    // captured.
    ASSERT_GT(messages.size(), 10);
    // The verifier is read back from the recorded request; the prefix "rt1-" in the list below
    // covers the request token.
    const QString verifier
        = QString::fromLatin1(service.authorizationOf("/oauth/access_token").value("oauth_verifier"));
    for (const QString& message : messages)
        for (const QString& secret :
            {TwitterService::kAccessToken, TwitterService::kAccessSecret, TwitterService::kConsumerSecret,
                TwitterService::kPassword, verifier, QStringLiteral("rt1-")})
            EXPECT_FALSE(message.contains(secret)) << message.toStdString();
}

TEST_F(TwitterWindowTest, TheServicesErrorRepliesAreShownAndTheUploadCoverLifted)
{
    using Answer = TwitterService::Answer;
    struct Row {
        Answer upload;
        Answer status;
        const char* shown;
    };
    // An error object adds the service's own text after a line break, while an HTTP error names
    // its status code. In the last two rows the upload has to succeed, or the status call would
    // not be reached.
    const Row rows[] = {
        {Answer::ErrorObject, Answer::Normal,
            "Cannot upload the image to Twitter!\nMedia type unrecognized."},
        {Answer::HttpError, Answer::Normal, "The service answered with an error (HTTP 500)."},
        {Answer::Normal, Answer::ErrorObject, "Cannot upload the image to Twitter!\nStatus is a duplicate."},
        {Answer::Normal, Answer::HttpError, "The service answered with an error (HTTP 403)."},
    };
    // Stops the test if the login fails, since an ASSERT inside logIn() would merely return from
    // there.
    ASSERT_NO_FATAL_FAILURE(logIn());
    // The rows share one window, so each needs the one before it to have left the post step
    // usable, with the cover gone.
    for (const Row& row : rows) {
        service.setUploadAnswer(row.upload);
        service.setStatusAnswer(row.status);
        // Emptied before the click, so that the wait and the comparison see this row's box alone.
        boxes.clear();
        QTest::mouseClick(find<QPushButton>("postButton"), Qt::LeftButton);
        ASSERT_TRUE(testsupport::eventually([&] { return !boxes.isEmpty(); }, 20s))
            << row.shown << "\nwindow open: " << !window.isNull()
            << "\ncalls: " << service.calls().join(", ").toStdString();
        EXPECT_EQ(boxes, QStringList{QString::fromUtf8(row.shown)});
        EXPECT_FALSE(overlayShown()) << row.shown;
        EXPECT_EQ(page(), 2) << "the user may post again";
    }
    EXPECT_TRUE(service.rejected().isEmpty());

    // A reply that is no JSON at all ends the window after the error.
    service.setUploadAnswer(Answer::NotJson);
    boxes.clear();
    QTest::mouseClick(find<QPushButton>("postButton"), Qt::LeftButton);
    // The status answer is still the last row's HttpError, but the box names the upload alone, as
    // the failed upload comes first.
    ASSERT_TRUE(testsupport::eventually([&] { return window.isNull(); }, 20s));
    EXPECT_EQ(boxes, QStringList{QStringLiteral("Cannot upload the image to Twitter!")});
}

TEST_F(TwitterWindowTest, ALoginThatFailsIsTriedOnceMoreThenOnlyTheWindowCloses)
{
    struct Row {
        const char* how;
        bool leadAway;
        const char* reason;
    };
    const Row rows[] = {
        {"refused", false, "The login to Twitter was refused."},
        {"led away", true, "The login page led away from Twitter."},
    };
    for (const Row& row : rows) {
        service.setFormLeadsAway(row.leadAway);
        // The service keeps counting across the rows, so the attempts are measured from here:
        // attempt 0 waits for tokensBefore + 1, attempt 1 for tokensBefore + 2.
        const int tokensBefore = service.requestTokensIssued();
        boxes.clear();
        plugin.execute(scan());
        ASSERT_TRUE(window) << row.how;
        for (int attempt = 0; attempt < ShareTwitter::kLoginAttempts; ++attempt) {
            // The page of this attempt's token (a refused step leaves the
            // last one showing until it comes).
            ASSERT_TRUE(testsupport::eventually(
                [&] {
                    // The count shows that a new token was issued, and the address shows that the
                    // browser has moved on to its page. Without the second check the login could
                    // be typed into the page of the previous attempt. browser() can still be null
                    // while waiting.
                    return service.requestTokensIssued() == tokensBefore + attempt + 1 && browser()
                        && browser()->url().toEncoded().contains(service.lastRequestToken());
                },
                20s))
                << row.how << " " << attempt;
            ASSERT_TRUE(loginPageShown()) << row.how << " " << attempt;
            typeLogin(TwitterService::kUser, TwitterService::kPassword);
            clickElement(row.leadAway ? "#allow" : "#deny");
        }
        ASSERT_TRUE(testsupport::eventually([&] { return window.isNull(); }, 20s)) << row.how;
        // One box for the whole row: the earlier failure starts a new login without a message, and
        // the last one gives the reason.
        EXPECT_EQ(
            boxes, QStringList{QStringLiteral("Cannot log in to Twitter!\n") + QLatin1String(row.reason)});
        // The plugin has let go of the closed window, and the application runs on, so the next row
        // can call execute() again.
        EXPECT_EQ(plugin.currentWindow(), nullptr);
        EXPECT_FALSE(QCoreApplication::closingDown());
    }
    EXPECT_FALSE(service.calls().contains(QStringLiteral("GET /oauth/access_token")));
    EXPECT_TRUE(service.rejected().isEmpty()) << "a new login carries no verifier of the last one";
    for (const testsupport::RecordedRequest& request : service.server().requests())
        EXPECT_FALSE(request.path.startsWith("/elsewhere")) << "the form went out to another host";
}

TEST_F(TwitterWindowTest, OnlyTheExactCallbackWithThePendingTokenCompletesTheLogin)
{
    plugin.execute(scan());
    ASSERT_TRUE(window);
    ASSERT_TRUE(loginPageShown());
    const QString token = QStringLiteral("rt1-NPcudxy0yU5T3tBzho7iCotZ3cnetKwcTIRlX0iwRl0");
    const QString origin = QStringLiteral("https://127.0.0.1:%1").arg(service.server().port());
    // Each address misses the real callback by one detail: another token, an extra parameter, a
    // capital letter in the path, the callback placed inside another address's query, and a slash
    // after the path.
    const QString forged[] = {
        origin + QStringLiteral("/callback?oauth_token=rt9-other&oauth_verifier=v1"),
        origin + QStringLiteral("/callback?oauth_token=%1&oauth_verifier=v1&extra=1").arg(token),
        origin + QStringLiteral("/Callback?oauth_token=%1&oauth_verifier=v1").arg(token),
        origin
            + QStringLiteral("/elsewhere?next=%1/callback?oauth_token=%2&oauth_verifier=v1")
                  .arg(origin, token),
        origin + QStringLiteral("/callback/?oauth_token=%1&oauth_verifier=v1").arg(token),
    };
    for (const QString& address : forged) {
        bool loaded = false;
        // Connected before the load starts, so that a quick finish is not missed. The success flag
        // is ignored, because a page that fails to load also ends the wait.
        const QMetaObject::Connection done
            = QObject::connect(browser(), &QWebView::loadFinished, [&](bool) { loaded = true; });
        window->loadUrlInWebView(QUrl(address));
        ASSERT_TRUE(testsupport::eventually([&] { return loaded; }, 20s)) << address.toStdString();
        // The lambda refers to this round's loaded, which ends with the loop body, so the
        // connection must not outlive it.
        QObject::disconnect(done);
        EXPECT_FALSE(service.calls().contains(QStringLiteral("GET /oauth/access_token")))
            << address.toStdString();
        EXPECT_EQ(page(), 0);
    }
    // The forged addresses did not start another login either, so the first token is still the
    // pending one for the page loaded next.
    EXPECT_EQ(service.requestTokensIssued(), 1);

    // The page the service sends is still the way in.
    window->loadUrlInWebView(QUrl(origin + QStringLiteral("/oauth/authorize?oauth_token=") + token));
    ASSERT_TRUE(loginPageShown());
    typeLogin(TwitterService::kUser, TwitterService::kPassword);
    clickElement("#allow");
    ASSERT_TRUE(testsupport::eventually([&] { return page() == 2; }, 20s));
    EXPECT_TRUE(service.rejected().isEmpty());
}

TEST_F(TwitterWindowTest, TheKeepLoginBoxBeforeTheLoginStoresNothingAndSignOutRemovesTheThreeValues)
{
    plugin.execute(scan());
    ASSERT_TRUE(window);
    ASSERT_TRUE(loginPageShown());
    auto* keep = find<QCheckBox>("checkBox_keepLoginInfos");
    QTest::mouseClick(keep, Qt::LeftButton);
    // The choice is stored at the click, while the login values wait until there is an access
    // token.
    EXPECT_TRUE(ShareStore::open(kService)->value(ShareStore::kKeepLoginInfos).toBool());
    EXPECT_EQ(keychain.count(), 0) << "a request token is no login";

    typeLogin(TwitterService::kUser, TwitterService::kPassword);
    clickElement("#allow");
    ASSERT_TRUE(testsupport::eventually([&] { return page() == 2; }, 20s));
    // The three values are oauth_token, oauth_token_secret and screen_name, the names looked for
    // in the settings below.
    EXPECT_EQ(keychain.count(), 3);
    // A foreign entry, to show that signing out removes the login values and does not clear the
    // whole store.
    ShareStore::open(kService)->setValue(QStringLiteral("unrelated"), 1);

    // The account button signs out and starts a new login.
    QTest::mouseClick(find<QPushButton>("accountName"), Qt::LeftButton);
    // Checked without waiting, so the values have to be removed while the click is being handled.
    EXPECT_EQ(keychain.count(), 0);
    const std::unique_ptr<QSettings> store = ShareStore::open(kService);
    EXPECT_FALSE(store->contains(QStringLiteral("oauth_token")));
    EXPECT_FALSE(store->contains(QStringLiteral("oauth_token_secret")));
    EXPECT_FALSE(store->contains(QStringLiteral("screen_name")));
    // Signing out leaves the keep-login choice as it was.
    EXPECT_TRUE(store->value(ShareStore::kKeepLoginInfos).toBool());
    EXPECT_EQ(store->value(QStringLiteral("unrelated")).toInt(), 1);
    ASSERT_TRUE(loginPageShown());
    // The new login's first call carries nothing of the first login.
    EXPECT_EQ(service.requestTokensIssued(), 2);
    EXPECT_FALSE(service.authorizationOf("/oauth/request_token").contains("oauth_verifier"));
    EXPECT_FALSE(service.authorizationOf("/oauth/request_token").contains("oauth_token"));
}

} // namespace
