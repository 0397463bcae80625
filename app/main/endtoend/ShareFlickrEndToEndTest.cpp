// Sharing a scan on Flickr as a user does: the extension installed beside
// the program, its entry chosen from the main window's share menu on the
// accepted scan, the sign-in typed into the service's pages (a loopback
// fixture of the service here), the post, and the view step's link.

#include "DialogDriver.h"
#include "FlickrFixture.h"
#include "LoginPageInput.h"
#include "OpenedUrls.h"
#include "ProgramRun.h"
#include "ProgramSetUp.h"
#include "ShareWindows.h"

#include "shell/instance/SingleApplicationMonkey.h"
#include "shell/mainwindow/MainWindow.h"

#include "logbook/PathsPool.h"
#include "scans/store/ScanManager.h"
#include "sharebase/ShareStore.h"
#include "testsupport/Windows.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using namespace endtoend;
using namespace flickrfixture;
const char* const kSuite = "ShareFlickrEndToEnd";

class ShareFlickrEndToEnd : public ProgramTest {
protected:
    QAction* flickrEntry() const
    {
        if (QMenu* menu = m_window->shareMenu())
            for (QAction* action : menu->actions())
                if (action->text() == QLatin1String("Flickr"))
                    return action;
        return nullptr;
    }
};

} // namespace

TEST_F(ShareFlickrEndToEnd, TheAcceptedScanIsPostedFromTheShareMenuAfterASignInOnTheServicesPages)
{
    // The module as the build lays it out in the folder the program looks in;
    // the service's credentials beside it and its hosts pointing here.
    const QString folder
        = installBuiltModule(QStringLiteral("ShareFlickr"), pb_utilities::Paths::EScope_User);
    ASSERT_FALSE(folder.isEmpty()) << "the module was not copied";
    const QDir module(folder);

    ASSERT_NO_FATAL_FAILURE(start());
    // The service serves from the program's event loop, once there is one.
    FlickrFixture service;
    ASSERT_TRUE(service.listen());
    service.configure(*ShareStore::openMachine());
    ASSERT_TRUE(service.writeCredentials(module.path()));
    OpenedUrls opened;
    ASSERT_TRUE(pump([&] { return flickrEntry() != nullptr; }))
        << "Flickr is not listed; strip: " << m_run->stripText().toStdString();
    ASSERT_EQ(m_run->scanOnePage(), std::string());
    const QImage selection = pb_utilities::GenericLazySingleton<ScanManager>::instance()->getImageSelection();
    ASSERT_FALSE(selection.isNull());

    // The share menu opened and its entry clicked.
    QAction* entry = flickrEntry();
    ASSERT_TRUE(pump([&] { return entry->isEnabled(); })) << "the Flickr entry stays disabled";
    QMenu* menu = m_window->shareMenu();
    menu->popup(m_window->mapToGlobal(QPoint(20, 20)));
    ASSERT_TRUE(testsupport::windowExposed(menu));
    dialogdriver::savePicture(menu, kSuite, "0-share-menu.png");
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(entry).center());
    QPointer<QMainWindow> window;
    ASSERT_TRUE(pump([&] { return (window = shownShareWindow("ShareFlickr")) != nullptr; }, 30s));

    // 1. Login: the service's sign-in page, typed into.
    ASSERT_TRUE(pump([&] { return pageShows(window, "#user") && !overlayShown(window); }, 30s))
        << "the login page stays hidden; calls: " << service.calls().join(' ').toStdString() << "; requests "
        << service.requestCount() << ", badly signed " << service.badSignatures();
    dialogdriver::savePicture(window, kSuite, "1-login.png");
    typeIntoElement(window, "#user", kUser);
    typeIntoElement(window, "#password", kPassword);
    clickElement(window, "#signin");

    // 2. Connect: the program approved on the service's page.
    ASSERT_TRUE(pump([&] { return pageShows(window, "#approve") && !overlayShown(window); }, 30s));
    EXPECT_EQ(
        window->findChild<QLabel*>(QStringLiteral("title"))->text(), QStringLiteral("Connect to Flickr"));
    dialogdriver::savePicture(window, kSuite, "2-connect.png");
    clickElement(window, "#approve");

    // 3. Post, with a title.
    auto* steps = window->findChild<QStackedWidget*>(QStringLiteral("stackedWidget"));
    ASSERT_TRUE(pump([&] { return steps->currentIndex() == 2 && !overlayShown(window); }, 30s));
    EXPECT_EQ(window->findChild<QPushButton*>(QStringLiteral("accountName"))->text(), kUserName);
    dialogdriver::typeInto(
        window->findChild<QLineEdit*>(QStringLiteral("postTitle")), QStringLiteral("Scanned page"));
    dialogdriver::savePicture(window, kSuite, "3-post.png");
    QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("postButton")), Qt::LeftButton);

    // 4. View: the service got the accepted scan's pixels.
    ASSERT_TRUE(pump([&] { return steps->currentIndex() == 3 && !overlayShown(window); }, 60s));
    dialogdriver::savePicture(window, kSuite, "4-view.png");
    ASSERT_EQ(service.uploads().size(), 1);
    const Upload upload = service.uploads().first();
    EXPECT_TRUE(upload.signatureValid);
    EXPECT_EQ(upload.fields.value(QStringLiteral("title")), QByteArray("Scanned page"));
    EXPECT_LE(upload.photo.size(), 1048576);
    const QImage received = QImage::fromData(upload.photo, "PNG").convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(received.isNull());
    // A scan over the upload limit travels reduced, as the share window
    // reduces it: nearest pixels at the smaller size.
    const QImage expected = (received.size() == selection.size()
            ? selection
            : selection.scaled(received.size(), Qt::KeepAspectRatio, Qt::FastTransformation))
                                .convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(received, expected) << "received " << received.width() << "x" << received.height() << " of a "
                                  << selection.width() << "x" << selection.height() << " scan";
    EXPECT_EQ(service.badSignatures(), 0);

    // The link opens the photo in the user's browser and the window goes.
    QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("link")), Qt::LeftButton);
    ASSERT_EQ(opened.urls.size(), 1);
    EXPECT_EQ(opened.urls.first(),
        QUrl(QStringLiteral("https://%1/photos/me/?ids=%2").arg(service.serviceAuthority(), kPhotoId)));
    EXPECT_TRUE(pump([&] { return window.isNull() || !window->isVisible(); }));
    ASSERT_EQ(m_run->quit(), 0);
}
