// The Twitter share as a user meets it: the extension installed beside the
// program, a page scanned and accepted, the share menu's entry run, the login
// typed into the service's page, the scan posted with a message and the
// posted link opened, against the loopback stand-in of the service.

#include "ProgramRun.h"
#include "ProgramSetUp.h"
#include "ShareWindows.h"

#include "OpenedUrls.h"
#include "TwitterLoginPage.h"
#include "TwitterService.h"

#include "shell/instance/SingleApplicationMonkey.h"
#include "shell/mainwindow/MainWindow.h"

#include "DialogDriver.h"
#include "logbook/PathsPool.h"
#include "scans/store/ScanManager.h"

#include <QAction>
#include <QDir>
#include <QMainWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using namespace endtoend;

// This test runs the program under a key of its own.
const QString kRunKey = QStringLiteral("5B1C0E7A-22D4-4F09-9E61-3A7C2B8D4E15");

void picture(QWidget* widget, const char* name)
{
    dialogdriver::savePicture(widget, "ShareTwitterEndToEnd", name);
}

} // namespace

TEST(ShareTwitterEndToEnd, TheAcceptedScanIsPostedFromTheShareMenuAfterALoginTypedIntoTheServicesPage)
{
    if (const std::string why = ProgramRun::whyItCannotRun(); !why.empty())
        GTEST_SKIP() << why;
    const auto guard = holdProgramLock(kRunKey);
    ASSERT_NE(guard, nullptr) << "another process holds the program's lock";

    // The module as the build lays it out, with the application's
    // credentials file, in the user's extensions folder.
    const QString module
        = installBuiltModule(QStringLiteral("ShareTwitter"), pb_utilities::Paths::EScope_User);
    ASSERT_FALSE(module.isEmpty()) << "the module was not copied";
    ASSERT_TRUE(TwitterService::writeCredentials(module));
    ProgramRun run;
    ASSERT_EQ(run.start(kRunKey), std::string());
    // The stand-in listens on the program's event loop, which exists now.
    TwitterService service;
    ASSERT_TRUE(service.start());
    OpenedUrls opened;
    shell::MainWindow* window = run.window();
    ASSERT_NE(window, nullptr);
    QAction* entry = nullptr;
    ASSERT_TRUE(pump([&] { return (entry = shareMenuEntry(*window, QStringLiteral("Twitter"))) != nullptr; }))
        << "the share menu lists no Twitter";

    // A page swept and accepted.
    ASSERT_EQ(run.scanOnePage(), std::string());
    const QImage accepted = pb_utilities::GenericLazySingleton<ScanManager>::instance()->getImageSelection();
    ASSERT_FALSE(accepted.isNull());

    // The share menu's entry opens the window at the service's login page.
    ASSERT_TRUE(pump([&] { return entry->isEnabled(); })) << "the Twitter entry stays disabled";
    entry->trigger();
    QPointer<QMainWindow> share;
    ASSERT_TRUE(pump([&] { return (share = shownShareWindow("ShareTwitter")) != nullptr; }, 30s));
    ASSERT_TRUE(TwitterLoginPage::shown(share)) << service.calls().join(", ").toStdString();
    picture(share, "1-login.png");
    ASSERT_TRUE(TwitterLoginPage::typeLogin(share, TwitterService::kUser, TwitterService::kPassword));
    picture(share, "2-login-typed.png");
    ASSERT_TRUE(TwitterLoginPage::click(share, QStringLiteral("#allow")));
    ASSERT_TRUE(pump([&] { return pageOf(share) == 2; }, 30s)) << service.calls().join(", ").toStdString();

    auto* message = share->findChild<QPlainTextEdit*>(QStringLiteral("postMessage"));
    ASSERT_NE(message, nullptr);
    message->setFocus();
    QTest::keyClicks(message, QStringLiteral("My notes, scanned & shared #quillpad"));
    picture(share, "3-post.png");
    QTest::mouseClick(share->findChild<QPushButton*>(QStringLiteral("postButton")), Qt::LeftButton);
    ASSERT_TRUE(pump([&] { return pageOf(share) == 3; }, 60s)) << service.calls().join(", ").toStdString();
    picture(share, "4-view.png");

    // The service got the accepted scan (reduced as the upload limit asks
    // when it is larger) and the message, every call signed.
    EXPECT_TRUE(service.rejected().isEmpty()) << service.rejected().join(", ").toStdString();
    EXPECT_EQ(service.postedStatus(), QStringLiteral("My notes, scanned & shared #quillpad"));
    QImage uploaded;
    ASSERT_TRUE(uploaded.loadFromData(service.uploadedImage()));
    const QImage expected = uploaded.size() == accepted.size()
        ? accepted
        : accepted.scaled(uploaded.size(), Qt::KeepAspectRatio, Qt::FastTransformation);
    EXPECT_EQ(uploaded.convertToFormat(QImage::Format_RGB32), expected.convertToFormat(QImage::Format_RGB32));

    // The view step's button opens the posted link and closes the window;
    // the program goes on.
    QTest::mouseClick(share->findChild<QPushButton*>(QStringLiteral("link")), Qt::LeftButton);
    EXPECT_EQ(opened.urls, QList<QUrl>{QUrl(TwitterService::kPostedLink)});
    ASSERT_TRUE(pump([&] { return share.isNull() || !share->isVisible(); }));
    EXPECT_TRUE(window->isVisible());
    ASSERT_EQ(run.quit(), 0);
}
