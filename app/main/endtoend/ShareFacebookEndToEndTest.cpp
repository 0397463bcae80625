// Sharing a scan on Facebook as a user does: the extension installed beside
// the program, chosen from the main window's share menu on an accepted
// scan, the login typed into the service's login page, the post, and the
// posted photo opened from the view step. The service is the loopback
// fixture; what it received is held against the scan the program saved.

#include "DialogDriver.h"
#include "FacebookFixture.h"
#include "FacebookLoginPage.h"
#include "OpenedUrls.h"
#include "ProgramRun.h"
#include "ProgramSetUp.h"
#include "ShareWindows.h"

#include "shell/instance/SingleApplicationMonkey.h"
#include "shell/mainwindow/MainWindow.h"

#include "logbook/PathsPool.h"
#include "settings/TypedSettings.h"
#include "testsupport/TestOutput.h"
#include "testsupport/Windows.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QImageReader>
#include <QMainWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using namespace endtoend;

// The PNG the program wrote of the accepted scan, once it is whole.
QImage savedScan()
{
    const QString root = pb_utilities::GenericLazySingleton<pb_utilities::PathsPool>::instance()->tempDir()
        + QStringLiteral("/FilePreview_");
    QDirIterator it(root, {QStringLiteral("*.png")}, QDir::Files, QDirIterator::Subdirectories);
    return it.hasNext() ? QImageReader(it.next()).read() : QImage();
}

class ShareFacebookEndToEnd : public ProgramTest {
protected:
    void TearDown() override
    {
        // The service goes before the program's application object; the
        // module leaves the user's extensions for the tests after this one.
        m_service.reset();
        if (!m_module.isEmpty())
            QDir(m_module).removeRecursively();
    }

    void picture(QWidget* widget, const char* name)
    {
        const auto path = testsupport::testOutputFolder("ShareFacebookEndToEnd") / name;
        EXPECT_TRUE(widget->grab().save(QString::fromStdString(path.string())));
    }

    // Made once the program's application object runs the event loop it
    // listens in.
    std::unique_ptr<FacebookFixture> m_service;
    QString m_module;
};

} // namespace

TEST_F(ShareFacebookEndToEnd, TheAcceptedScanIsPostedFromTheShareMenuAfterALoginInTheBrowser)
{
    // The extension as the build lays it out, in the user's extensions
    // folder; the service's hosts and its certificate in the machine settings.
    m_module = installBuiltModule(QStringLiteral("ShareFacebook"), pb_utilities::Paths::EScope_User);
    ASSERT_FALSE(m_module.isEmpty()) << "the module was not copied";
    ASSERT_EQ(m_run->start(kProgramKey), std::string());
    m_service = std::make_unique<FacebookFixture>();
    ASSERT_TRUE(m_service->listen());
    {
        const auto machine = platform::settings::openStore(
            QSettings::SystemScope, QStringLiteral("Pebble Cord"), QStringLiteral("extensions/Share"));
        machine->setValue(
            QStringLiteral("trustedCertificates"), QString::fromLatin1(m_service->certificatePem()));
        machine->setValue(QStringLiteral("ShareFacebookHost"), QStringLiteral("127.0.0.1"));
        machine->setValue(QStringLiteral("ShareFacebookGraphHost"), QStringLiteral("127.0.0.1"));
        machine->setValue(QStringLiteral("ShareFacebookHttpsPort"), int(m_service->port()));
        machine->setValue(QStringLiteral("ShareFacebookProbePort"), int(m_service->port()));
    }
    OpenedUrls browser;
    shell::MainWindow* window = m_run->window();
    ASSERT_NE(window, nullptr);
    QAction* entry = nullptr;
    ASSERT_TRUE(pump([&] {
        for (QAction* action : window->shareMenu()->actions())
            if (action->text() == QLatin1String("Facebook"))
                entry = action;
        return entry != nullptr;
    })) << "the share menu does not list Facebook";

    // One page scanned with the scanner's button and accepted.
    ASSERT_EQ(m_run->scanOnePage(), std::string());
    ASSERT_TRUE(pump([&] { return entry->isEnabled(); })) << "the entry stays disabled";

    // The share button's menu, and Facebook in it.
    QToolButton* share = toolButtonOf(*window, window->shareMenu()->menuAction());
    ASSERT_NE(share, nullptr);
    QMenu* menu = window->shareMenu();
    dialogdriver::whenShown([menu] { return menu; },
        [&](QWidget*) {
            picture(menu, "0-share-menu.png");
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
        });
    QTest::mouseClick(share, Qt::LeftButton);

    // 1: the service's login page in the window's browser, filled in.
    QPointer<QMainWindow> facebook;
    ASSERT_TRUE(pump(
        [&] {
            facebook = shownShareWindow("ShareFacebook");
            return facebook && FacebookLoginPage::showsForm(facebook) && !overlayShown(facebook);
        },
        30s))
        << "no login page; the service had " << m_service->server().requests().size() << " requests";
    ASSERT_TRUE(testsupport::windowExposed(facebook));
    picture(facebook, "1-login.png");
    ASSERT_TRUE(FacebookLoginPage::fill(facebook, FacebookFixture::kUser, FacebookFixture::kPassword));
    picture(facebook, "2-login-typed.png");
    ASSERT_TRUE(FacebookLoginPage::submit(facebook));

    // 2: the post step with the account's name; the message typed.
    ASSERT_TRUE(pump([&] { return facebook && pageOf(facebook) == 2 && !overlayShown(facebook); }, 30s));
    EXPECT_EQ(
        facebook->findChild<QPushButton*>(QStringLiteral("accountName"))->text(), FacebookFixture::kAccount);
    auto* message = facebook->findChild<QPlainTextEdit*>(QStringLiteral("postMessage"));
    message->setFocus();
    QTest::keyClicks(message, QStringLiteral("Scanned with the pen"));
    picture(facebook, "3-post.png");

    // 3: posted; the view step opens the photo's page in the browser.
    QTest::mouseClick(facebook->findChild<QPushButton*>(QStringLiteral("postButton")), Qt::LeftButton);
    ASSERT_TRUE(pump([&] { return facebook && pageOf(facebook) == 3 && !overlayShown(facebook); }, 30s));
    picture(facebook, "4-view.png");
    QTest::mouseClick(facebook->findChild<QPushButton*>(QStringLiteral("link")), Qt::LeftButton);
    ASSERT_EQ(browser.urls.size(), 1);
    EXPECT_EQ(browser.urls.first(),
        QUrl(QStringLiteral("https://127.0.0.1:%1/photo.php?fbid=%2")
                 .arg(m_service->port())
                 .arg(FacebookFixture::kPhotoId)));
    ASSERT_TRUE(pump([&] { return facebook.isNull() || !facebook->isVisible(); }));

    // The service received the scan the program saved, pixel for pixel (made
    // smaller the way the upload makes a scan too large for the service).
    ASSERT_EQ(m_service->photoPosts(), 1);
    EXPECT_EQ(m_service->photoFields().value(QStringLiteral("message")), QByteArray("Scanned with the pen"));
    const QImage received = QImage::fromData(m_service->photoBytes()).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(received.isNull());
    QImage saved;
    ASSERT_TRUE(pump([&] { return !(saved = savedScan()).isNull(); }));
    saved = saved.convertToFormat(QImage::Format_RGB32);
    if (received.size() != saved.size())
        saved = saved.scaled(received.size(), Qt::KeepAspectRatio, Qt::FastTransformation);
    EXPECT_GT(received.width(), 100);
    EXPECT_EQ(received, saved) << "sent " << received.width() << "x" << received.height();
    ASSERT_EQ(m_run->quit(), 0);
}
