// The Flickr share window as a user meets it, against the loopback service:
// the ticket login through the service's pages in the login browser, the
// post and the view step, the service's refusals, and a kept login.

#include "FlickrFixture.h"
#include "LoginPageInput.h"
#include "OpenedUrls.h"
#include "flickr/ShareFlickr.h"
#include "testsupport/QtMessages.h"

#include "DialogDriver.h"
#include "settings/TemporarySettingsFolders.h"
#include "sharebase/Overlay.h"
#include "sharebase/PathsPool.h"
#include "sharebase/ShareStore.h"
#include "sharebase/ShareWebView.h"
#include "sharebase/StoredLogins.h"
#include "testsupport/Eventually.h"
#include "testsupport/Windows.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

namespace {

using namespace std::chrono_literals;
using namespace flickrfixture;

const QString kService = QStringLiteral("ShareFlickr");
// Indexes into the window's stackedWidget, which page() reads; they have to follow the order of
// its pages.
constexpr int kPostPage = 2;
constexpr int kViewPage = 3;

// Draws dark lines on a light ground, so that a blank, shifted or cropped upload would differ from
// the original. The blue part changes from line to line: y = 40 gives 60 + 40 = 100, y = 52 gives
// 60 + 2 = 62.
QImage scan()
{
    QImage image(320, 200, QImage::Format_RGB32);
    image.fill(QColor(250, 245, 230));
    for (int y = 40; y < 160; y += 12)
        for (int x = 30; x < 290; ++x)
            image.setPixel(x, y, qRgb(30, 30, 60 + y % 50));
    return image;
}

// Typed key by key, letters beyond ASCII included.
void typeText(QWidget* widget, const QString& text)
{
    // The key code is left unknown and the character travels as the event's text, which is what
    // the edit widgets insert; letters without a key code of their own can be typed this way.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Gives each test a loopback service, settings folders of its own and a shown window, along with
// helpers that play the user's part in the browser and in message boxes.
class ShareFlickrWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fixture.listen());
        // Has to come before the window is made, because its FlickrHosts member reads the hosts
        // once, in the constructor.
        fixture.configure(*ShareStore::openMachine());
        auto* paths = Utilities::GenericLazySingleton<pb_utilities::PathsPool>::instance();
        // The paths are worked out anew so that they follow this test's temporary folders; the
        // credentials are then written below them.
        paths->reInit();
        ASSERT_TRUE(fixture.writeCredentials(
            paths->extensionsDir(pb_utilities::Paths::EScope_User) + '/' + kService));
        window = new ShareFlickr(nullptr);
        window->show();
        ASSERT_TRUE(testsupport::windowExposed(window));
    }
    void TearDown() override
    {
        // The window goes before the fixture and the folders it uses. A test that has already
        // deleted it leaves the pointer null, and deleting null does nothing.
        delete window.data();
        StoredLogins(kService).signOut();
    }

    // Looks a child up by its object name and gives null when there is none, so a renamed widget
    // shows up as a crash or a failed check in the tests.
    template <class T> T* find(const char* name) const { return window->findChild<T*>(QLatin1String(name)); }
    int page() const { return find<QStackedWidget>("stackedWidget")->currentIndex(); }
    QString title() const { return find<QLabel>("title")->text(); }
    bool overlayShown() const { return window->overlay()->isVisible(); }
    void picture(const char* name) const { dialogdriver::savePicture(window, "ShareFlickrWindow", name); }

    // The user signs in on the portal's page and approves the program.
    void signInAndApprove()
    {
        // Waits for the page element and for the overlay to go, since a click under the overlay
        // would not be what a user can do.
        ASSERT_TRUE(
            testsupport::eventually([&] { return pageShows(window, "#user") && !overlayShown(); }, 20s))
            << "the login page stays hidden; calls: " << fixture.calls().join(' ').toStdString();
        picture("1-login.png");
        typeIntoElement(window, "#user", kUser);
        typeIntoElement(window, "#password", kPassword);
        clickElement(window, "#signin");
        ASSERT_TRUE(
            testsupport::eventually([&] { return pageShows(window, "#approve") && !overlayShown(); }, 20s));
        // The title changes when the browser reaches the portal's validation address, which makes
        // the window show its connect step.
        EXPECT_EQ(title(), QStringLiteral("Connect to Flickr"));
        picture("2-connect.png");
        clickElement(window, "#approve");
    }

    // Answers every message box of the window as it comes up (from a timer:
    // the box runs its own loop inside the reply that raised it), noting its
    // text and whether the overlay was still up beneath it.
    void answerMessageBoxes()
    {
        answerer.setInterval(20);
        // The window may be deleted between two ticks, hence the check of the guarded pointer.
        QObject::connect(&answerer, &QTimer::timeout, [this] {
            QWidget* box = window ? dialogdriver::messageBoxOf(window) : nullptr;
            if (!box)
                return;
            // Everything is noted before the button is clicked, because the click ends the box.
            boxTexts << static_cast<QMessageBox*>(box)->text();
            overlayUnderBox = window->overlay()->isVisible();
            dialogdriver::savePicture(box, "ShareFlickrWindow", "error.png");
            dialogdriver::clickButton(box, QStringLiteral("OK"));
        });
        answerer.start();
    }

    void refuse(const char* refused);

    platform::settings::TemporarySettingsFolders folders;
    FlickrFixture fixture;
    // Becomes null by itself when the window is deleted, which the timer above and the loop over
    // refused calls depend on.
    QPointer<ShareFlickr> window;
    QTimer answerer;
    QStringList boxTexts;
    // Starts as true so that a test passes only if a box was seen and the overlay was down beneath
    // it.
    bool overlayUnderBox = true;
};

// The whole path of a first login with keep-login off: sign in, approve, post with title and
// message, and open the photo's link.
TEST_F(ShareFlickrWindow, SignsInWithATicketPostsTheScanWithItsTitleAndMessageAndLinksToThePhoto)
{
    OpenedUrls opened;
    testsupport::QtMessages messages;
    const QImage image = scan();
    ASSERT_EQ(window->share(image, kService), 0);
    signInAndApprove();
    ASSERT_TRUE(testsupport::eventually([&] { return page() == kPostPage && !overlayShown(); }, 20s));
    EXPECT_EQ(find<QPushButton>("accountName")->text(), kUserName);
    // No checkToken call appears, because the token reply already names the account.
    EXPECT_EQ(fixture.calls(), QStringList({"flickr.auth.getFrob", "flickr.auth.getToken"}));
    // Keep-login is off: nothing of the login is stored.
    EXPECT_TRUE(StoredLogins(kService).getCryptedValue(QStringLiteral("token")).isEmpty());

    dialogdriver::typeInto(find<QLineEdit>("postTitle"), QStringLiteral("Receipt"));
    find<QPlainTextEdit>("postMessage")->setFocus();
    typeText(find<QPlainTextEdit>("postMessage"), QStringLiteral("Grüße aus Köln"));
    picture("3-post.png");
    QTest::mouseClick(find<QPushButton>("postButton"), Qt::LeftButton);
    ASSERT_TRUE(testsupport::eventually([&] { return page() == kViewPage && !overlayShown(); }, 20s));
    picture("4-view.png");

    ASSERT_EQ(fixture.uploads().size(), 1);
    const Upload upload = fixture.uploads().first();
    EXPECT_TRUE(upload.signatureValid);
    // The map returns its keys sorted, so this list is in alphabetical order and not in the order
    // of sending.
    EXPECT_EQ(
        upload.fields.keys(), QStringList({"api_key", "api_sig", "auth_token", "description", "title"}));
    EXPECT_EQ(upload.fields.value("title"), QByteArray("Receipt"));
    EXPECT_EQ(QString::fromUtf8(upload.fields.value("description")), QStringLiteral("Grüße aus Köln"));
    const QImage received = QImage::fromData(upload.photo, "PNG");
    // The received picture is brought to the format of the original first, as images of different
    // formats can compare unequal even when they look the same.
    EXPECT_EQ(received.convertToFormat(QImage::Format_RGB32), image);
    EXPECT_EQ(fixture.badSignatures(), 0);

    QTest::mouseClick(find<QPushButton>("link"), Qt::LeftButton);
    ASSERT_EQ(opened.urls.size(), 1);
    EXPECT_EQ(opened.urls.first(),
        QUrl(QStringLiteral("https://%1/photos/me/?ids=%2").arg(fixture.serviceAuthority(), kPhotoId)));
    // Following the link also takes the window off the screen.
    EXPECT_FALSE(window->isVisible());

    // Neither the credentials nor the ticket, the token or a signature went to the log.
    ASSERT_FALSE(messages.messages().isEmpty());
    // The signature is different for each upload's content, so it is taken from what the service
    // received before the log is searched.
    const QString signature = QString::fromUtf8(upload.fields.value("api_sig"));
    for (const QString& secret :
        {kKey, kSecret, QStringLiteral("72157-frob-1"), fixture.issuedToken(), signature})
        for (const QString& line : messages.messages())
            EXPECT_FALSE(line.contains(secret)) << line.toStdString();
}

// The extra cookie brings the marked names to four, so the rule for exactly three fails on each
// finished request and the page is neither shown nor reloaded.
TEST_F(ShareFlickrWindow, ASignInPageWithAFourthMarkerCookieStaysCoveredAndHidden)
{
    fixture.setExtraPortalCookie("BX=2");
    ASSERT_EQ(window->share(scan(), kService), 0);
    ASSERT_TRUE(testsupport::eventually([&] { return fixture.loginPagesServed() == 1; }, 20s));
    // The absence of a change can only be watched for a while, here one second, after the login
    // page has been served.
    EXPECT_TRUE(testsupport::keepsHolding(
        [&] { return !find<ShareWebView>("webView")->isVisible() && overlayShown(); }, 1s));
    EXPECT_EQ(fixture.loginPagesServed(), 1); // no reload either
}

// Runs a share that the service refuses at `refused` until the window closes.
void ShareFlickrWindow::refuse(const char* refused)
{
    ASSERT_EQ(window->share(scan(), kService), 0);
    // A refused frob ends the share before there is a page to sign in on; the other refusals come
    // after approval.
    if (QLatin1String(refused) != QLatin1String("flickr.auth.getFrob"))
        signInAndApprove();
    if (QLatin1String(refused) == QLatin1String("upload")) {
        ASSERT_TRUE(testsupport::eventually([&] { return page() == kPostPage && !overlayShown(); }, 20s));
        QTest::mouseClick(find<QPushButton>("postButton"), Qt::LeftButton);
    }
    // Waits for both the answered box and the closed window, since failShare closes only after the
    // box has returned.
    ASSERT_TRUE(testsupport::eventually([&] { return !boxTexts.isEmpty() && !window->isVisible(); }, 20s));
}

// The three rounds cover a call before the browser, one after approval and the upload, which all
// end through failShare.
TEST_F(ShareFlickrWindow, AnErrorReplyOfAnyCallLiftsTheOverlayShowsTheErrorAndEndsTheShare)
{
    answerMessageBoxes();
    for (const char* refused : {"flickr.auth.getFrob", "flickr.auth.getToken", "upload"}) {
        SCOPED_TRACE(refused);
        // The first round uses the window from SetUp; the later ones find the pointer null,
        // because each round deletes its window.
        if (!window) {
            window = new ShareFlickr(nullptr);
            window->show();
            ASSERT_TRUE(testsupport::windowExposed(window));
        }
        boxTexts.clear();
        // Reset for each round, so an earlier round's result cannot make this one pass.
        overlayUnderBox = true;
        fixture.failNext(
            QLatin1String(refused), QStringLiteral("User not logged in / Insufficient permissions"));
        refuse(refused);
        EXPECT_EQ(boxTexts, QStringList({"An error occurred while transfering the image to the extension."}));
        EXPECT_FALSE(overlayUnderBox);
        delete window.data();
    }
}

// Losing its last window would end a running program. The share window is made not to count for
// that, so closing it must not raise lastWindowClosed.
TEST_F(ShareFlickrWindow, ARefusedLoginClosesTheShareWindowButLeavesTheRunningProgramAlone)
{
    // The share window is the only one shown, in a running program (the
    // application's loop, which ends with its last window).
    answerMessageBoxes();
    fixture.failNext(QStringLiteral("flickr.auth.getFrob"), QStringLiteral("Invalid API Key"));
    QSignalSpy lastClosed(qApp, &QGuiApplication::lastWindowClosed);
    // Starts once the loop below is running. A failed ASSERT in refuse() returns only from
    // refuse(), so the exit call is still reached and the loop ends.
    QTimer::singleShot(0, [&] {
        refuse("flickr.auth.getFrob");
        QCoreApplication::exit(0);
    });
    QCoreApplication::exec();
    EXPECT_EQ(boxTexts.size(), 1);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(lastClosed.count(), 0);
}

// With a kept token the login goes to the post step without a frob or the browser, and checkToken
// supplies the account name.
TEST_F(ShareFlickrWindow, AKeptLoginGoesStraightToThePostStepAndAsksForTheAccountOnce)
{
    StoredLogins logins(kService);
    logins.setKeepLoginInfos(true);
    fixture.acceptToken(QStringLiteral("kept-token-9"));
    logins.setCryptedValue(QStringLiteral("token"), QStringLiteral("kept-token-9"));
    ASSERT_EQ(window->share(scan(), kService), 0);
    // Return before the account is known posts nothing.
    QTest::keyClick(window, Qt::Key_Return);
    ASSERT_TRUE(testsupport::eventually(
        [&] { return find<QPushButton>("accountName")->text() == kUserName && !overlayShown(); }));
    EXPECT_EQ(page(), kPostPage);
    EXPECT_FALSE(find<ShareWebView>("webView")->isVisible() && page() != kPostPage);
    // A single checkToken call shows that the first answer was enough and the retry was not used.
    EXPECT_EQ(fixture.calls(), QStringList({"flickr.auth.checkToken"}));
    EXPECT_TRUE(fixture.uploads().isEmpty());
    // The user was not stored beforehand, so the value found here was written when the account
    // reply arrived.
    EXPECT_EQ(logins.getCryptedValue(QStringLiteral("user")), kUserName);

    // Once it is, Return posts.
    QTest::keyClick(window, Qt::Key_Return);
    ASSERT_TRUE(testsupport::eventually([&] { return page() == kViewPage; }, 20s));
    ASSERT_EQ(fixture.uploads().size(), 1);
    EXPECT_EQ(fixture.uploads().first().fields.value("auth_token"), QByteArray("kept-token-9"));
}

// The upload reply is given elements that would matter in a frob or token reply. If replies were
// told apart by content, the window would start another approval or take over the other account.
TEST_F(ShareFlickrWindow, AReplyIsReadAsTheAnswerToTheCallThatSentItNotByWhatItHolds)
{
    StoredLogins logins(kService);
    logins.setKeepLoginInfos(true);
    fixture.acceptToken(QStringLiteral("kept-token-9"));
    logins.setCryptedValue(QStringLiteral("token"), QStringLiteral("kept-token-9"));
    // The upload's answer also carries a ticket and another account.
    fixture.setUploadReplyExtra(
        "<frob>72157-frob-77</frob><token>other</token><user username=\"someone\" />");
    ASSERT_EQ(window->share(scan(), kService), 0);
    ASSERT_TRUE(testsupport::eventually(
        [&] { return find<QPushButton>("accountName")->text() == kUserName && !overlayShown(); }));
    QTest::mouseClick(find<QPushButton>("postButton"), Qt::LeftButton);
    ASSERT_TRUE(testsupport::eventually([&] { return page() == kViewPage && !overlayShown(); }, 20s));
    EXPECT_EQ(find<QPushButton>("accountName")->text(), kUserName);
    EXPECT_EQ(logins.getCryptedValue(QStringLiteral("token")), QStringLiteral("kept-token-9"));
    // Watches the view step for a while, because a wrongly started login would show only after
    // further events.
    EXPECT_TRUE(testsupport::keepsHolding([&] { return page() == kViewPage && window->isVisible(); }));
}

// The service accepts the token but returns an empty name. The first reply leads back to the post
// step and to a second call; the second reply finds the count at 2 and ends the share with the
// message box.
TEST_F(ShareFlickrWindow, AnAccountTheServiceNeverNamesIsAskedForOnceMoreThenTheShareEnds)
{
    StoredLogins logins(kService);
    logins.setKeepLoginInfos(true);
    fixture.acceptToken(QStringLiteral("kept-token-9"));
    fixture.setUserName(QString());
    logins.setCryptedValue(QStringLiteral("token"), QStringLiteral("kept-token-9"));
    answerMessageBoxes();
    ASSERT_EQ(window->share(scan(), kService), 0);
    ASSERT_TRUE(testsupport::eventually([&] { return !boxTexts.isEmpty() && !window->isVisible(); }, 20s));
    EXPECT_EQ(fixture.calls(), QStringList({"flickr.auth.checkToken", "flickr.auth.checkToken"}));
    // Makes sure that no third call follows after the window has closed.
    EXPECT_TRUE(testsupport::keepsHolding([&] { return fixture.calls().size() == 2; }));
    // Nothing of the nameless login is stored over the kept one.
    EXPECT_TRUE(logins.getCryptedValue(QStringLiteral("user")).isEmpty());
}

} // namespace
