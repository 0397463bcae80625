// The Facebook window as a user meets it, against the fixture's login pages
// and Graph API: the login typed into the page, the post, the view step, and
// what goes wrong on the way.

#include "DialogDriver.h"
#include "FacebookCredentials.h"
#include "FacebookFixture.h"
#include "FacebookLoginPage.h"
#include "OpenedUrls.h"
#include "testsupport/QtMessages.h"

#include "facebook/ShareFacebookPlugin.h"
#include "framework/GenericLazySingleton.h"
#include "keychain/InMemoryKeychain.h"
#include "settings/TemporarySettingsFolders.h"
#include "sharebase/Overlay.h"
#include "sharebase/PathsPool.h"
#include "sharebase/ShareStore.h"
#include "sharebase/ShareWebView.h"
#include "testsupport/Eventually.h"
#include "testsupport/Windows.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QImageReader>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QWebFrame>
#include <QWebPage>
#include <QWebSettings>
#include <QWebView>

namespace {

using namespace std::chrono_literals;

// Positions in the stacked widget that page() reads; moving a page in the window makes the waits
// below miss it.
constexpr int kLoginPage = 0;
constexpr int kPostPage = 2;
constexpr int kViewPage = 3;

// Draws the same picture on each call, so a test can post one copy and compare what arrives with
// another. The dark lines are 14 rows apart and vary in length with y % 3: row 40 ends before x =
// 400, row 54 before 440 and row 68 before 360.
QImage scan()
{
    QImage image(480, 320, QImage::Format_RGB32);
    image.fill(QColor(250, 246, 232));
    for (int y = 40; y < 280; y += 14)
        for (int x = 40; x < 440 - (y % 3) * 40; ++x)
            image.setPixel(x, y, qRgb(20, 24, 60));
    return image;
}

// Gives each test its own settings, server, plugin and window pointer. A test opens the window
// with openAtLoginForm(), goes on with logIn() and then waits with eventually(), since pages and
// replies arrive through the event loop.
class FacebookWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The server has to listen first, because its port goes into the settings below, and those
        // have to be written before a test calls plugin.execute().
        ASSERT_TRUE(fixture.listen());
        const std::unique_ptr<QSettings> machine = ShareStore::openMachine();
        machine->setValue(
            QStringLiteral("trustedCertificates"), QString::fromLatin1(fixture.certificatePem()));
        // Login pages and Graph API share the one fixture server. The host is given as a numeric
        // loopback address, so the name "localhost" counts as a foreign host in the test that
        // leaves the login pages.
        machine->setValue(QStringLiteral("ShareFacebookHost"), QStringLiteral("127.0.0.1"));
        machine->setValue(QStringLiteral("ShareFacebookGraphHost"), QStringLiteral("127.0.0.1"));
        machine->setValue(QStringLiteral("ShareFacebookHttpsPort"), int(fixture.port()));
        machine->setValue(QStringLiteral("ShareFacebookProbePort"), int(fixture.port()));
        auto* paths = Utilities::GenericLazySingleton<pb_utilities::PathsPool>::instance();
        paths->reInit();
        moduleFolder
            = paths->extensionsDir(pb_utilities::Paths::EScope_User) + QStringLiteral("/ShareFacebook");
        ASSERT_TRUE(writeFacebookCredentials(moduleFolder));
        // execute() hands its window over through this signal. The tests look at `window` as soon
        // as execute() returns, so the signal has to be emitted before that.
        QObject::connect(
            &plugin, &PluginNotThreaded::signalDialogOpened, [this](QMainWindow* opened, const QString&) {
                window = static_cast<ShareBase*>(opened);
                opened->show();
            });
    }
    void TearDown() override
    {
        // A test that ended early may leave its window open. The window goes first, then
        // deleteLater() requests still queued are carried out, and only then is the module folder
        // removed.
        if (window)
            delete window.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QDir(moduleFolder).removeRecursively();
    }

    // Searches all descendants by object name and gives null when none has that name and type, so
    // these names have to match those in the window.
    template <class T> T* find(const char* name) const { return window->findChild<T*>(QLatin1String(name)); }
    int page() const { return find<QStackedWidget>("stackedWidget")->currentIndex(); }
    bool overlayShown() const { return window->overlay()->isVisible(); }
    void picture(const char* name) const { dialogdriver::savePicture(window, "ShareFacebook", name); }

    // Opens the window on the scan and waits for the fixture's login form.
    void openAtLoginForm()
    {
        plugin.execute(scan());
        ASSERT_TRUE(window);
        // The form can be loaded while the overlay still covers it, so both conditions have to
        // hold at the same moment.
        ASSERT_TRUE(testsupport::eventually(
            [&] { return FacebookLoginPage::showsForm(window) && !overlayShown(); }, 20s));
        EXPECT_EQ(page(), kLoginPage);
    }
    void logIn()
    {
        ASSERT_TRUE(FacebookLoginPage::logIn(window, FacebookFixture::kUser, FacebookFixture::kPassword));
    }
    // The next message box of the window is answered with OK from inside
    // its own loop, wherever the window opens it; its text is kept.
    void answerNextBox(QString* text)
    {
        // A modal box runs its own event loop, and the code that opened it waits there, so the
        // test cannot click afterwards. Call this before the action that brings the box; the timer
        // then fires inside the box's loop. `text` has to live until the box is answered. The
        // QPointer covers a window deleted while the timer still runs.
        QPointer<QWidget> parent = window.data();
        auto* poll = new QTimer(&boxes);
        poll->setInterval(20);
        QObject::connect(poll, &QTimer::timeout, [parent, text, poll] {
            auto* box = parent ? qobject_cast<QMessageBox*>(dialogdriver::messageBoxOf(parent)) : nullptr;
            // A box that has no buttons or is not yet on screen is left for the next tick, 20 ms
            // later.
            if (!box || box->buttons().isEmpty() || !testsupport::windowExposed(box))
                return;
            // Stopping first makes one call answer one box. The text is copied before the click
            // closes the box.
            poll->stop();
            *text = box->text();
            dialogdriver::savePicture(box, "ShareFacebook", "message-box.png");
            QTest::mouseClick(box->buttons().first(), Qt::LeftButton);
        });
        poll->start();
    }
    int requestsFor(const QByteArray& path) const
    {
        // Counts over the fixture's whole life and by prefix, so a path followed by a query counts
        // too. Tests with several rounds compare with a count taken beforehand.
        int count = 0;
        for (const auto& request : fixture.server().requests())
            count += request.path.startsWith(path) ? 1 : 0;
        return count;
    }

    // Members are built in this order and destroyed in reverse: the temporary settings exist
    // before the server and the plugin, and outlast them.
    platform::settings::TemporarySettingsFolders folders;
    FacebookFixture fixture;
    ShareFacebookPlugin plugin{QStringLiteral("Facebook"), QStringLiteral("ShareFacebook")};
    // Turns null by itself when the window is deleted, which is how the tests notice that it
    // closed.
    QPointer<ShareBase> window;
    QString moduleFolder;
    QObject boxes;
};

TEST_F(FacebookWindowTest, LogsInInTheBrowserPostsTheScanAndOpensThePostedPhoto)
{
    // Recording starts before the window opens, so the search for token and password at the end
    // covers login, post and closing.
    testsupport::QtMessages log;
    OpenedUrls browser;
    openAtLoginForm();
    picture("1-login.png");
    // The login went out with the client id, an https redirect and a state.
    EXPECT_EQ(fixture.clientId(), FacebookFixture::kClientId);
    EXPECT_EQ(fixture.redirectUri(),
        QStringLiteral("https://127.0.0.1:%1/connect/login_success.html").arg(fixture.port()));
    EXPECT_EQ(fixture.state().size(), 32);

    logIn();
    ASSERT_TRUE(testsupport::eventually([&] { return page() == kPostPage && !overlayShown(); }, 20s));
    EXPECT_EQ(fixture.accountRequests(), 1);
    EXPECT_FALSE(window->webView()->isVisible());
    EXPECT_EQ(find<QPushButton>("accountName")->text(), FacebookFixture::kAccount);
    EXPECT_FALSE(find<QWidget>("postTitle")->isVisible());
    auto* message = find<QPlainTextEdit>("postMessage");
    message->setFocus();
    QTest::keyClicks(message, QStringLiteral("My notes from today"));
    picture("2-post.png");

    QTest::mouseClick(find<QPushButton>("postButton"), Qt::LeftButton);
    ASSERT_TRUE(testsupport::eventually([&] { return page() == kViewPage; }, 20s));
    EXPECT_FALSE(overlayShown());
    EXPECT_EQ(find<QPushButton>("link")->text(), QStringLiteral("Show post on Facebook"));
    picture("3-view.png");

    // The service got the scan (decoded, the same pixels), the message and the token.
    ASSERT_EQ(fixture.photoPosts(), 1);
    EXPECT_EQ(fixture.photoFields().value(QStringLiteral("message")), QByteArray("My notes from today"));
    EXPECT_EQ(fixture.photoFields().value(QStringLiteral("access_token")), FacebookFixture::kToken.toUtf8());
    QImage received = QImage::fromData(fixture.photoBytes());
    ASSERT_FALSE(received.isNull());
    // QImage's comparison also looks at the format, so the decoded picture is first brought to the
    // format of scan(). Equal pixels require a lossless encoding of the upload.
    EXPECT_EQ(received.convertToFormat(QImage::Format_RGB32), scan());

    QTest::mouseClick(find<QPushButton>("link"), Qt::LeftButton);
    ASSERT_EQ(browser.urls.size(), 1);
    EXPECT_EQ(browser.urls.first(),
        QUrl(QStringLiteral("https://127.0.0.1:%1/photo.php?fbid=%2")
                 .arg(fixture.port())
                 .arg(FacebookFixture::kPhotoId)));
    ASSERT_TRUE(testsupport::eventually([&] { return window.isNull(); }));

    for (const QString& line : log.messages()) {
        EXPECT_FALSE(line.contains(FacebookFixture::kToken)) << line.toStdString();
        EXPECT_FALSE(line.contains(FacebookFixture::kPassword)) << line.toStdString();
    }
}

TEST_F(FacebookWindowTest, AKeptLoginGoesStraightToThePostStep)
{
    // Turns on the keeping of logins before the first login, so that the second window has
    // something to find.
    ShareStore::open(QStringLiteral("ShareFacebook"))->setValue(ShareStore::kKeepLoginInfos, true);
    openAtLoginForm();
    logIn();
    ASSERT_TRUE(testsupport::eventually([&] { return page() == kPostPage; }, 20s));
    QTest::mouseClick(find<QPushButton>("closeButton"), Qt::LeftButton);
    ASSERT_TRUE(testsupport::eventually([&] { return window.isNull(); }));

    plugin.execute(scan());
    ASSERT_TRUE(window);
    ASSERT_TRUE(testsupport::eventually([&] { return page() == kPostPage; }, 20s));
    EXPECT_EQ(find<QPushButton>("accountName")->text(), FacebookFixture::kAccount);
    // The counts run over both windows. One authorisation request and one account request mean
    // that the second window took the login and the account name from what the first one kept.
    EXPECT_EQ(requestsFor("/v2.2/oauth/authorize"), 1) << "no second login";
    EXPECT_EQ(fixture.accountRequests(), 1);
}

// A redirect the window did not ask for gives no login: the page stays in
// view and the Graph API is never asked with its token.
TEST_F(FacebookWindowTest, AForgedRedirectIsRefused)
{
    struct Forgery {
        const char* what;
        FacebookFixture::LoginEnd end;
        // The path whose request shows that the login's last page was fetched, so that the window
        // is judged after the redirect and not before it.
        QByteArray reached;
    };
    const Forgery forgeries[] = {
        {"another state", FacebookFixture::LoginEnd::WrongState, "/connect/login_success.html"},
        {"no state", FacebookFixture::LoginEnd::NoState, "/connect/login_success.html"},
        {"the token in an inner frame", FacebookFixture::LoginEnd::FrameOnly, "/connect/login_success.html"},
    };
    for (const Forgery& forgery : forgeries) {
        SCOPED_TRACE(forgery.what);
        fixture.setLoginEnd(forgery.end);
        // The server's request list serves all rounds, so the wait is for growth: if one round
        // left the count at 1, the next has to see 2.
        const int before = requestsFor(forgery.reached);
        openAtLoginForm();
        logIn();
        ASSERT_TRUE(testsupport::eventually(
            [&] { return requestsFor(forgery.reached) > before && !overlayShown(); }, 20s));
        // A refusal shows as nothing happening, so the state is watched for a while; a single look
        // could come before a wrongly accepted token changes the page.
        EXPECT_TRUE(testsupport::keepsHolding(
            [&] { return window->webView()->isVisible() && page() == kLoginPage; }));
        EXPECT_EQ(fixture.accountRequests(), 0);
        // The refused login leaves the window open, so each round deletes it and the next starts
        // with a null `window`.
        delete window.data();
    }
}

TEST_F(FacebookWindowTest, APageOutsideTheLoginHostsIsNeverLoaded)
{
    struct Leave {
        const char* what;
        FacebookFixture::LoginEnd end;
    };
    for (const Leave& leave :
        {Leave{"the redirect page on another host", FacebookFixture::LoginEnd::OtherHost},
            Leave{"a page of another site", FacebookFixture::LoginEnd::LeaveSite}}) {
        SCOPED_TRACE(leave.what);
        fixture.setLoginEnd(leave.end);
        // Two requests are expected after this: loading the login form and sending it. A third
        // would mean that the foreign page was fetched.
        const int before = fixture.server().requests().size();
        openAtLoginForm();
        QString told;
        answerNextBox(&told);
        logIn();
        ASSERT_TRUE(testsupport::eventually([&] { return window.isNull(); }, 20s));
        EXPECT_EQ(told,
            QStringLiteral(
                "The login page wanted to open a page of localhost, which is not a login page of Facebook."));
        // Only the login form's post reached a server: nothing on "localhost".
        EXPECT_EQ(fixture.server().requests().size(), before + 2);
        EXPECT_EQ(fixture.accountRequests(), 0);
    }
}

TEST_F(FacebookWindowTest, TheLoginPageRunsScriptsButNeitherReadsTheClipboardNorOpensWindows)
{
    openAtLoginForm();
    auto* view = window->webView()->findChild<QWebView*>();
    ASSERT_NE(view, nullptr);
    QWebSettings* settings = view->page()->settings();
    EXPECT_TRUE(settings->testAttribute(QWebSettings::JavascriptEnabled));
    EXPECT_FALSE(settings->testAttribute(QWebSettings::JavascriptCanAccessClipboard));
    EXPECT_FALSE(settings->testAttribute(QWebSettings::JavascriptCanOpenWindows));
    // The page's own script runs: it answers from inside the page.
    EXPECT_EQ(view->page()->mainFrame()->evaluateJavaScript(QStringLiteral("6 * 7")).toInt(), 42);
}

TEST_F(FacebookWindowTest, ARefusedLoginClosesOnlyTheWindow)
{
    int quits = 0;
    // The application outlives this test, so the connection is tied to an object that is destroyed
    // before `quits`, which the lambda writes to.
    QObject guard;
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, &guard, [&] { ++quits; });
    openAtLoginForm();
    ASSERT_TRUE(FacebookLoginPage::cancel(window));
    ASSERT_TRUE(testsupport::eventually([&] { return window.isNull(); }, 20s));
    EXPECT_EQ(quits, 0);
    EXPECT_EQ(fixture.accountRequests(), 0);
}

TEST_F(FacebookWindowTest, AServiceErrorIsShownAndTheCoverLifted)
{
    struct ErrorCase {
        const char* what;
        int status;
        QByteArray body;
        QString told;
        // True where the window closes after the message. The HTTP 400 reply leaves it open on the
        // post page; the two replies with status 200 but no photo id close it.
        bool closes;
    };
    const ErrorCase cases[] = {
        {"an error status", 400, R"({"error":{"message":"(#200) Permissions error","code":200}})",
            QStringLiteral("The service answered with an error (HTTP 400)."), false},
        {"an error member", 200, R"({"error":{"message":"(#324) Requires upload file","code":324}})",
            QStringLiteral("An error occurred while transfering the image to the extension."), true},
        {"no photo id", 200, "<html>Service Unavailable</html>",
            QStringLiteral("An error occurred while transfering the image to the extension."), true},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::ScriptedReply reply;
        reply.status = c.status;
        reply.body = c.body;
        fixture.setPhotoReply(reply);
        openAtLoginForm();
        logIn();
        ASSERT_TRUE(testsupport::eventually([&] { return page() == kPostPage; }, 20s));
        QString told;
        answerNextBox(&told);
        QTest::mouseClick(find<QPushButton>("postButton"), Qt::LeftButton);
        ASSERT_TRUE(testsupport::eventually([&] { return !told.isEmpty(); }, 20s));
        EXPECT_EQ(told, c.told);
        if (c.closes) {
            ASSERT_TRUE(testsupport::eventually([&] { return window.isNull(); }));
        } else {
            EXPECT_FALSE(overlayShown());
            EXPECT_EQ(page(), kPostPage) << "the user may post again";
            delete window.data();
        }
    }
}

// A reply counts as the answer to the request it belongs to: a photo post
// answered with a name as well still is a posted photo.
TEST_F(FacebookWindowTest, ARepliesTextDoesNotChooseWhatItAnswers)
{
    testsupport::ScriptedReply reply;
    // An id and a name together look like the account's reply. The window has to go by the request
    // it sent and move on to the view page.
    reply.body = R"({"id":"777","name":"Someone Else"})";
    fixture.setPhotoReply(reply);
    openAtLoginForm();
    logIn();
    ASSERT_TRUE(testsupport::eventually([&] { return page() == kPostPage; }, 20s));
    QTest::mouseClick(find<QPushButton>("postButton"), Qt::LeftButton);
    ASSERT_TRUE(testsupport::eventually([&] { return page() == kViewPage; }, 20s));
    EXPECT_EQ(fixture.accountRequests(), 1);
}

// Without the account's name the login is not complete: Return posts
// nothing, the name is asked for once more, then the user is told.
TEST_F(FacebookWindowTest, NoNameAsksOnceMoreThenTellsAndNothingIsPostedBefore)
{
    testsupport::ScriptedReply nameless;
    nameless.body = R"({"name":"","id":"100004171234567"})";
    fixture.setAccountReply(nameless);
    openAtLoginForm();
    // Return is pressed before any login; the photo count of 0 at the end covers this key too.
    QTest::keyClick(window, Qt::Key_Return);
    QString told;
    answerNextBox(&told);
    logIn();
    ASSERT_TRUE(testsupport::eventually([&] { return page() == kPostPage || window.isNull(); }, 20s));
    // If the post page is in view although no name has been told, Return must not post from there
    // either.
    if (window && page() == kPostPage)
        QTest::keyClick(window, Qt::Key_Return);
    ASSERT_TRUE(testsupport::eventually([&] { return window.isNull(); }, 20s));
    EXPECT_EQ(told, QStringLiteral("Facebook did not tell the name of the account. Please try again later."));
    // The first request and one repeat; a third would mean that the window goes on asking.
    EXPECT_EQ(fixture.accountRequests(), 2);
    EXPECT_EQ(fixture.photoPosts(), 0);
}

} // namespace
