/*
 * Checks the message strip as a window of its own: how long a message stays, what a click does,
 * how links behave and which icon it shows. Each test calls showNotification on the fixture's
 * strip and then either fires the hide timer by hand or clicks, so the long display times never
 * have to pass. The strip keeps its timer, click target and link flags between messages, and
 * several tests show a second message to see which of these carry over.
 */
#include "shell/previews/NotificationItem.h"

#include "testsupport/TestOutput.h"
#include "testsupport/Windows.h"

#include <QAction>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// The hide timer's time has come: what the event loop does when it fires.
void fire(QTimer* timer)
{
    ASSERT_TRUE(timer->isActive());
    // A single-shot timer is already inactive when its timeout is emitted, and invoking the signal
    // alone would leave it running. Slots therefore see the same state as in a real timeout.
    timer->stop();
    QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection);
}

class NotificationItemTest : public ::testing::Test {
protected:
    NotificationItemTest() { strip.move(100, 100); }
    QLabel* message() const { return strip.findChild<QLabel*>(QStringLiteral("message")); }
    void clickStrip(Qt::MouseButton button)
    {
        // A failed assertion here leaves only this helper, and the calling test goes on with its
        // own checks.
        ASSERT_TRUE(testsupport::windowExposed(&strip));
        QTest::mouseClick(&strip, button, Qt::NoModifier, QPoint(5, 5));
    }

    shell::NotificationItem strip;
};

TEST_F(NotificationItemTest, ATransientMessageHidesWhenItsTimeIsUp)
{
    strip.showNotification(QStringLiteral("Saving successful"), false, 10000);
    EXPECT_TRUE(strip.isVisible());
    EXPECT_EQ(strip.messageText(), QStringLiteral("Saving successful"));
    EXPECT_TRUE(strip.hideTimer()->isSingleShot());
    EXPECT_EQ(strip.hideTimer()->interval(), 10000);
    fire(strip.hideTimer());
    EXPECT_FALSE(strip.isVisible());
}

// A time of 0 starts no timer, but it does not stop one that is already running either. The second
// message therefore disappears when the 10000 ms of the first are over.
TEST_F(NotificationItemTest, APersistentMessageAfterATransientOneGoesWithTheEarlierTimer)
{
    strip.showNotification(QStringLiteral("Saving successful"), false, 10000);
    strip.showNotification(QStringLiteral("Scanner ready"), false, 0);
    EXPECT_EQ(strip.messageText(), QStringLiteral("Scanner ready"));
    ASSERT_TRUE(strip.hideTimer()->isActive());
    fire(strip.hideTimer());
    EXPECT_FALSE(strip.isVisible());

    // With no timer running a persistent message stays.
    strip.showNotification(QStringLiteral("Scanner ready"), false, 0);
    EXPECT_FALSE(strip.hideTimer()->isActive());
    EXPECT_TRUE(strip.isVisible());
}

TEST_F(NotificationItemTest, ALeftClickHidesTheStripAndTellsAnyOtherButtonDoesNothing)
{
    QSignalSpy clicked(&strip, &shell::NotificationItem::clicked);
    strip.showNotification(QStringLiteral("Saving failed"), false, 10000);
    clickStrip(Qt::RightButton);
    EXPECT_TRUE(strip.isVisible());
    EXPECT_EQ(clicked.count(), 0);
    clickStrip(Qt::LeftButton);
    EXPECT_FALSE(strip.isVisible());
    // The click also stops the timer, so a late timeout cannot hide a message shown afterwards.
    EXPECT_FALSE(strip.hideTimer()->isActive());
    EXPECT_EQ(clicked.count(), 1);
}

TEST_F(NotificationItemTest, AClickLeadsToTheMessagesActionUntilTheNextMessage)
{
    QAction update(QStringLiteral("Check for updates"), nullptr);
    QSignalSpy triggered(&update, &QAction::triggered);
    // The action's signal is given by name and is emitted when the strip is clicked.
    strip.showNotification(
        QStringLiteral("An update is available"), false, 10000, &update, SIGNAL(triggered()));
    clickStrip(Qt::LeftButton);
    EXPECT_EQ(triggered.count(), 1);

    // This message names no target, so the click must only hide the strip. A count of 2 would mean
    // that the first message's connection had survived.
    strip.showNotification(QStringLiteral("Saving successful"), false, 10000);
    clickStrip(Qt::LeftButton);
    EXPECT_EQ(triggered.count(), 1);
    EXPECT_FALSE(strip.isVisible());
}

TEST_F(NotificationItemTest, LinksReactOnlyInALinkMessage)
{
    const QString text = QStringLiteral("See <a href=\"https://example.invalid/\">the page</a>");
    struct Case {
        bool link;
        Qt::TextInteractionFlags flags;
    };
    // The same marked-up text is shown both times, so only the flag can make the difference. The
    // plain message comes second and has to take back what the link message switched on.
    for (const Case& c : {Case{true, Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse},
             Case{false, Qt::NoTextInteraction}}) {
        strip.showNotification(text, c.link, 10000);
        EXPECT_EQ(message()->textInteractionFlags(), c.flags);
        EXPECT_EQ(message()->openExternalLinks(), c.link);
    }
}

TEST_F(NotificationItemTest, TheStripCarriesItsSkinNamesAndIcon)
{
    EXPECT_EQ(strip.property("velmorID").toString(), QStringLiteral("notificationItem"));
    EXPECT_EQ(message()->property("velmorID").toString(), QStringLiteral("notificationMessage"));
    EXPECT_TRUE(strip.property("uiHilite").toBool());
    const QLabel* icon = strip.findChild<QLabel*>(QStringLiteral("icon"));
    EXPECT_FALSE(icon->pixmap(Qt::ReturnByValue).isNull());
    // A missing icon file leaves the label empty.
    strip.reinitUi(QStringLiteral(":/no/such/icon.png"));
    // The same label had an icon before, so reinitUi has to clear the old picture and not just
    // skip the missing file.
    EXPECT_TRUE(icon->pixmap(Qt::ReturnByValue).isNull());
}

TEST_F(NotificationItemTest, PictureOfAMessage)
{
    strip.setStyleSheet(
        QStringLiteral("QFrame#NotificationItem { background: #fff6d5; border: 1px solid #c8a000; }"));
    strip.setFixedWidth(360);
    strip.showNotification(
        QStringLiteral("Saving successful. The files are in the preview strip below."), false, 10000);
    ASSERT_TRUE(testsupport::windowExposed(&strip));
    const auto path = testsupport::testOutputFolder("NotificationItem") / "message.png";
    // The look of the strip is not compared with anything; the test fails only if the window is
    // not exposed or the file cannot be written.
    ASSERT_TRUE(strip.grab().save(QString::fromStdString(path.string())));
}

} // namespace
