// The About window and the dialog that reports scanner errors.

#include "dialogs/BuildInfo.h"
#include "dialogs/DialogAbout.h"
#include "dialogs/DialogCoreException.h"
#include "ui_DialogAbout.h"
#include "ui_DialogCoreException.h"

#include "DialogDriver.h"
#include "testsupport/Eventually.h"
#include "testsupport/Windows.h"

#include <QHostAddress>
#include <QMetaObject>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

#include <gtest/gtest.h>

namespace dialogstest {
namespace {

// Supplies the texts and links that the About window shows, and collects the addresses it wants
// opened instead of starting a browser.
class AboutTest : public ::testing::Test {
protected:
    AboutTest()
    {
        content.windowTitle = QStringLiteral("Quillpad");
        content.moreInfoLink = QStringLiteral("http://quillpad.invalid/more");
        content.supportedHardwareLink = QStringLiteral("http://127.0.0.1/hardware?brand=q");
        // The doubled backslashes in the texts below put a backslash and the letter n into them,
        // not a line break. The window has to turn the pair into a real one, which the first test
        // checks.
        content.aboutText = QStringLiteral("Quillpad scans as you sweep.\\nSecond line.");
        content.disclaimer = QStringLiteral("No warranty.\\nUse with care.");
        // The empty second notice stands for a module with nothing to say; the credits must not
        // gain a blank paragraph from it.
        content.moduleAboutTexts = [] { return QStringList{"Share module notice.", QString()}; };
        content.openUrl = [this](const QUrl& url) { opened.push_back(url); };
        content.helpFolder = QStringLiteral("/usr/share/quillpad/help");
    }

    dialogs::AboutContent content;
    std::vector<QUrl> opened;
};

TEST_F(AboutTest, ShowsTheBuildTheSkinsTextsAndTheCredits)
{
    dialogs::DialogAbout about(content, nullptr);
    about.show();
    ASSERT_TRUE(testsupport::windowExposed(&about));
    EXPECT_EQ(about.windowTitle(), QStringLiteral("Quillpad"));
    EXPECT_EQ(about.size(), QSize(800, 600));
    // The version the package carries.
    EXPECT_EQ(dialogs::buildVersion(), QStringLiteral(QP_VERSION_TEXT));
    const QStringList build = about.form().labelBuildInfo->text().split(QLatin1Char('\n'));
    // Stops the test here on a wrong count, since the lines below index all three entries.
    ASSERT_EQ(build.size(), 3);
    EXPECT_EQ(build[0], QStringLiteral("Version: ") + QStringLiteral(QP_VERSION_TEXT));
    EXPECT_TRUE(build[1].startsWith(QStringLiteral("Timestamp: ")));
    // Time and hash change from build to build, so only the lengths are compared: 11 + 19 = 30
    // characters for the timestamp line and 10 + 8 = 18 for the hash line.
    EXPECT_EQ(build[1].size(), QStringLiteral("Timestamp: 14.07.2016 11:37:51").size());
    EXPECT_EQ(build[2].size(), QStringLiteral("git hash: 726f3c4c").size());
    EXPECT_EQ(about.form().labelMain->text(), QStringLiteral("Quillpad scans as you sweep.\nSecond line."));
    const QString credits = about.form().plainTextEdit->toPlainText();
    EXPECT_TRUE(credits.startsWith(QStringLiteral("Third party credits:")));
    EXPECT_EQ(credits.count(QStringLiteral("Share module notice.")), 1);
    EXPECT_TRUE(credits.endsWith(QStringLiteral("No warranty.\nUse with care.")));
    EXPECT_FALSE(credits.contains(QStringLiteral("\n\n\n\n"))) << "an empty module text adds no paragraph";
    EXPECT_TRUE(about.form().labelLogo->text().isEmpty());
    dialogdriver::savePicture(&about, "About", "about.png");
}

TEST_F(AboutTest, TheHardwareLinkOpensOnlineOrTheInstalledPage)
{
    // Nothing here replies on a connection; a listening port is enough for the hardware page to
    // count as online.
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    // Set before either dialog is constructed, since each receives content in its constructor.
    content.probePort = server.serverPort();
    {
        dialogs::DialogAbout about(content, nullptr);
        QSignalSpy web(&about, &dialogs::DialogAbout::showWebView);
        about.link_clickedSupport(QStringLiteral("http://127.0.0.1/anything"));
        ASSERT_EQ(web.count(), 1);
        // The signal carries the link from content, not the different one passed to the slot.
        EXPECT_EQ(web.at(0).at(0).toString(), content.supportedHardwareLink);
        EXPECT_TRUE(opened.empty());
    }
    // With the port closed, the same link must now lead to the installed page. The text without a
    // host has to end there too, which makes two opened addresses and no web view.
    server.close();
    dialogs::DialogAbout about(content, nullptr);
    QSignalSpy web(&about, &dialogs::DialogAbout::showWebView);
    about.link_clickedSupport(QStringLiteral("http://127.0.0.1/anything"));
    about.link_clickedSupport(QStringLiteral("no host at all"));
    EXPECT_EQ(web.count(), 0);
    ASSERT_EQ(opened.size(), 2U);
    EXPECT_EQ(opened[0], QUrl(QStringLiteral("file:////usr/share/quillpad/help/supportedGPUs.htm")));
    // This link goes straight to openUrl although the server is closed and its .invalid host can
    // never resolve.
    about.link_clickedKYE(content.moreInfoLink);
    EXPECT_EQ(opened.back(), QUrl(content.moreInfoLink));
}

TEST(CoreErrorDialog, RecordsHowTheUserLeftIt)
{
    for (const char* button : {"pushButtonOk", "sendFAQ"}) {
        SCOPED_TRACE(button);
        // A new dialog for each button keeps the choice recorded in one round out of the next.
        dialogs::DialogCoreException dialog(nullptr);
        dialog.setInfoText(QStringLiteral("The scanner stopped answering."));
        dialog.show();
        ASSERT_TRUE(testsupport::windowExposed(&dialog));
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("An error occurred."));
        // The strings in the list are the buttons' object names. Renaming one in the form makes
        // findChild return null here.
        QTest::mouseClick(dialog.findChild<QPushButton*>(QLatin1String(button)), Qt::LeftButton);
        EXPECT_TRUE(testsupport::eventually([&] { return !dialog.isVisible(); }));
        // Expects true for sendFAQ and false for pushButtonOk.
        EXPECT_EQ(dialog.isFaqRequested(), QLatin1String(button) == QLatin1String("sendFAQ"));
        EXPECT_FALSE(dialog.isFeedbackRequested());
    }
    dialogs::DialogCoreException dialog(nullptr);
    dialog.show();
    // Calls the slot without a click. On the same thread invokeMethod runs it directly, so the
    // checks can follow at once.
    ASSERT_TRUE(QMetaObject::invokeMethod(&dialog, &dialogs::DialogCoreException::on_sendFeedback_clicked));
    EXPECT_TRUE(dialog.isFeedbackRequested());
    EXPECT_FALSE(dialog.isVisible());
}

TEST(CoreErrorDialog, ALongDetailWrapsWithinTheFixedWidth)
{
    dialogs::DialogCoreException dialog(nullptr);
    dialog.setInfoText(QStringLiteral("Short."));
    dialog.show();
    ASSERT_TRUE(testsupport::windowExposed(&dialog));
    // Measured with the short text on screen, as the base for the comparison below.
    const int shortHeight = dialog.height();
    QString longText;
    // Forty sentences of 64 characters make 2560, far more than one line of a 400-pixel window
    // holds.
    for (int i = 0; i < 40; ++i)
        longText += QStringLiteral("The link to the scanner broke off while a frame was on its way. ");
    dialog.setInfoText(longText);
    // No events are processed in between, so setInfoText() itself has to adjust the height before
    // it returns, while the width stays as it was fixed.
    EXPECT_EQ(dialog.width(), 400);
    EXPECT_GT(dialog.height(), shortHeight);
    dialogdriver::savePicture(&dialog, "CoreError", "long-detail.png");
}

} // namespace
} // namespace dialogstest
