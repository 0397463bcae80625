/*
 * Reports device states by number to the main window and checks its answer: an animation in the
 * preview, and an instruction with an icon in the notification strip. The helpers compare the
 * preview with the animation's image files and read the strip through its child labels. The order
 * of the reports matters, since some states leave the display as it was and state 12 ends the
 * Wi-Fi note of a first run. Other tests cover a scan already on screen, a message that expires, a
 * change of language and a click on the note.
 */
#include "mainwindow/MainWindowFixture.h"

#include "shell/previews/ImagePreview.h"
#include "shell/previews/NotificationItem.h"
#include "testsupport/Windows.h"
#include "veneer/ConfigKeys.h"

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QTranslator>

namespace mainwindowtest {
namespace {

const QString kInfo = QStringLiteral(":/images/wirelessUi/icon_info.png");
const QString kCursor = QStringLiteral(":/images/wirelessUi/icon_cursor.png");
const QString kReady = QStringLiteral("Press scan button to begin scanning.");
// Its last line is the whole of kReady, so a test must compare the full text to tell the two
// apart.
const QString kWifiReady = QStringLiteral(
    "Detected WiFi interference on your system. Automatically disabling WiFi while scanning.\n"
    "Press scan button to begin scanning.");
const QString kSearching
    = QStringLiteral("Searching for Quillpad.\nMake sure Quillpad is turned on and in range.");
const QString kConnecting = QStringLiteral("Connecting...\nMake sure Quillpad is turned on and in range.");
const QString kPairing = QStringLiteral("Please pair Quillpad using the system settings.");

// Whether the preview shows, centred, the current frame of the animation
// stored under `pattern`: every opaque pixel of the frame file is on screen.
bool showsFrameOf(const shell::ImagePreview& preview, const QString& pattern)
{
    // Both images are brought to one pixel format, so that equal colours are equal as numbers.
    const QImage shown = preview.picture().toImage().convertToFormat(QImage::Format_ARGB32);
    // The files are numbered from 01 with two digits, so frame 0 of "scanning_%1.png" is read from
    // "scanning_01.png".
    const QImage frame = QImage(pattern.arg(preview.currentFrame() + 1, 2, 10, QLatin1Char('0')))
                             .convertToFormat(QImage::Format_ARGB32);
    // A file that cannot be read gives a null image, which counts as not shown.
    if (shown.isNull() || frame.isNull())
        return false;
    // If the frame is larger than the picture, this offset is negative, and the points that fall
    // outside are passed over below.
    const QPoint at((shown.width() - frame.width()) / 2, (shown.height() - frame.height()) / 2);
    int compared = 0;
    // Taking every third pixel both ways compares about a ninth of them: a frame of 300 by 300
    // gives 100 * 100 points.
    for (int y = 0; y < frame.height(); y += 3) {
        for (int x = 0; x < frame.width(); x += 3) {
            const QRgb want = frame.pixel(x, y);
            // A pixel that is partly transparent takes on some of the colour behind it, so it
            // cannot be expected to match the file.
            if (qAlpha(want) != 255)
                continue;
            const QPoint on = at + QPoint(x, y);
            if (!shown.rect().contains(on))
                continue;
            if (shown.pixel(on) != want)
                return false;
            ++compared;
        }
    }
    // Without this lower bound a frame that is almost wholly transparent, or lies outside the
    // picture, would pass with nothing compared.
    return compared > 100;
}

bool showsIcon(QWidget* strip, const QString& path)
{
    auto* icon = strip->findChild<QLabel*>(QStringLiteral("icon"));
    if (!icon)
        return false;
    // Images are equal only if their sizes match too, so a scaled copy of the icon does not pass.
    return icon->pixmap(Qt::ReturnByValue).toImage().convertToFormat(QImage::Format_ARGB32)
        == QImage(path).convertToFormat(QImage::Format_ARGB32);
}

// An empty result can also mean that the label is missing, so it says nothing about whether the
// strip is visible.
QString stripText(QWidget* strip)
{
    auto* message = strip->findChild<QLabel*>(QStringLiteral("message"));
    return message ? message->text() : QString();
}

using WirelessStatusDisplay = MainWindowFixture;

TEST_F(WirelessStatusDisplay, EveryDeviceStateShowsItsAnimationAndInstruction)
{
    struct Row {
        int state;
        QString pattern; // empty: nothing changes
        QString text; // empty: the strip is hidden
        QString icon;
    };
    // In the order a first run meets them: the ready state carries the Wi-Fi
    // note until the first scan has been shown.
    const Row rows[] = {
        {1, QStringLiteral(":/images/wirelessUi/no_interface_bt_mac_%1.png"),
            QStringLiteral("Please activate Bluetooth."), kCursor},
        {2, QStringLiteral(":/images/wirelessUi/pairing_device_bt_%1.png"), kPairing, kInfo},
        {3, QStringLiteral(":/images/wirelessUi/pairing_device_bt_%1.png"), kPairing, kInfo},
        {4, QStringLiteral(":/images/wirelessUi/pairing_device_bt_%1.png"), kPairing, kInfo},
        {5, QStringLiteral(":/images/wirelessUi/connecting_bt_mac_%1.png"), kSearching, kInfo},
        {6, QStringLiteral(":/images/wirelessUi/connecting_bt_mac_%1.png"), kSearching, kInfo},
        {7, QStringLiteral(":/images/wirelessUi/connecting_bt_mac_%1.png"), kConnecting, kInfo},
        {8, QStringLiteral(":/images/wirelessUi/connecting_bt_mac_%1.png"), kConnecting, kInfo},
        {10, QStringLiteral(":/images/wirelessUi/ready_to_scan_bt_%1.png"), kWifiReady, kInfo},
        {9, QString(), QString(), QString()},
        {12, QStringLiteral(":/images/wirelessUi/scanning_%1.png"), QString(), QString()},
        {11, QStringLiteral(":/images/wirelessUi/ready_to_scan_bt_%1.png"), kReady, kInfo},
        {13, QString(), QString(), QString()},
        {0, QString(), QString(), QString()},
    };
    // With this flag on, state 10 is expected to show the Wi-Fi note, while state 11, which comes
    // after the scan of state 12, shows the plain instruction. Moving rows of the table would
    // therefore change the expected texts.
    pb_utilities::ConfigUi().set(configUi::isFirstRun, true);
    makeWindow();
    window->show();
    ASSERT_TRUE(testsupport::windowExposed(window.get()));
    const shell::ImagePreview& preview = *window->form().preview;
    QWidget* strip = window->notificationStrip();
    const std::filesystem::path folder = testsupport::testOutputFolder("MainWindowWireless");

    QString pattern;
    QString text;
    QString icon;
    for (const Row& row : rows) {
        SCOPED_TRACE("state " + std::to_string(row.state));
        reportDeviceState(row.state);
        // A row without a pattern keeps the expectations of the row before: state 9 must leave the
        // display of state 10 alone, and states 13 and 0 that of state 11. State 12 has a pattern
        // but no text, so there the strip must be hidden.
        if (!row.pattern.isEmpty()) {
            pattern = row.pattern;
            text = row.text;
            icon = row.icon;
        }
        EXPECT_TRUE(showsFrameOf(preview, pattern));
        EXPECT_EQ(preview.state(), shell::ImagePreview::EPreviewState_Animation);
        if (text.isEmpty()) {
            EXPECT_FALSE(strip->isVisible());
        } else {
            EXPECT_TRUE(strip->isVisible());
            EXPECT_EQ(stripText(strip), text);
            EXPECT_TRUE(showsIcon(strip, icon));
        }
        if (!row.pattern.isEmpty())
            window->grab().save(
                QString::fromStdString((folder / ("state-" + std::to_string(row.state) + ".png")).string()));
    }
}

TEST_F(WirelessStatusDisplay, OverAShownScanOnlyTheMessageFollowsUntilGuidanceIsAskedFor)
{
    makeWindow();
    window->show();
    ASSERT_TRUE(testsupport::windowExposed(window.get()));
    newScan();
    const shell::ImagePreview& preview = *window->form().preview;
    // The rest of the test means something only with a scan on screen, so it stops here if there
    // is none.
    ASSERT_EQ(preview.state(), shell::ImagePreview::EPreviewState_Scan);
    EXPECT_FALSE(window->form().actionShowGuidance->isChecked());

    reportDeviceState(2);
    EXPECT_EQ(preview.state(), shell::ImagePreview::EPreviewState_Scan);
    EXPECT_EQ(stripText(window->notificationStrip()), kPairing);

    // Help > Show Guidance: the animation of the state replaces the scan and the file strip goes.
    window->form().actionShowGuidance->trigger();
    // Once the preview has taken the room of the file strip.
    const QWidget* central = window->form().centralwidget;
    // showsFrameOf() looks for the frame in the middle of the picture, so the preview must have
    // its final size before it is called.
    EXPECT_TRUE(
        testsupport::eventually([&] { return preview.geometry().bottom() == central->rect().bottom(); }));
    EXPECT_TRUE(showsFrameOf(preview, QStringLiteral(":/images/wirelessUi/pairing_device_bt_%1.png")));
    EXPECT_FALSE(window->form().fileViewFrame->isVisible());
    window->grab().save(QString::fromStdString(
        (testsupport::testOutputFolder("MainWindowWireless") / "guidance-over-scan.png").string()));
    // The action works as a switch: triggering it again brings back the scan and the file strip
    // without a new scan.
    window->form().actionShowGuidance->trigger();
    EXPECT_EQ(preview.state(), shell::ImagePreview::EPreviewState_Scan);
    EXPECT_TRUE(window->form().fileViewFrame->isVisible());
}

TEST_F(WirelessStatusDisplay, AnExpiredMessageGivesWayToTheStatesInstruction)
{
    makeWindow();
    window->show();
    // The state is reported before the message, so that there is an instruction for the strip to
    // return to.
    reportDeviceState(2);
    window->showIntegratedMessage(QStringLiteral("Saving successful"));
    QWidget* strip = window->notificationStrip();
    ASSERT_EQ(stripText(strip), QStringLiteral("Saving successful"));
    auto* timer = static_cast<shell::NotificationItem*>(strip)->hideTimer();
    ASSERT_TRUE(timer->isActive());
    // The strip's hide time-out, without waiting ten seconds for it.
    timer->stop();
    // The timer's timeout is a private signal that other code cannot emit directly, so it is
    // invoked by name. As the timer was stopped just before, it does not fire a second time by
    // itself.
    QMetaObject::invokeMethod(timer, "timeout");
    EXPECT_EQ(stripText(strip), kPairing);
}

// A German catalogue as the skin's holds texts: by the context their
// source marks them with.
class GermanCatalogue : public QTranslator {
public:
    // installTranslator() returns false for a translator that says it is empty, as the base class
    // does while no file is loaded.
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        // A text missing from the table gives a null string, at which Qt falls back to other
        // translators and in the end to the source text.
        return m_texts.value({QByteArray(context), QByteArray(source)});
    }

private:
    QHash<QPair<QByteArray, QByteArray>, QString> m_texts{
        {{"MainWindow", "&File"}, QStringLiteral("&Datei")},
        {{"MainWindow", "Press scan button to begin scanning."},
            QStringLiteral("Drücken Sie die Scan-Taste, um mit dem Scannen zu beginnen.")},
    };
};

TEST_F(WirelessStatusDisplay, TheDevicesInstructionFollowsALanguageSwitchAsTheMenusDo)
{
    // With the first-run flag off, state 11 gives the plain instruction at once, which is the text
    // the catalogue translates.
    pb_utilities::ConfigUi().set(configUi::isFirstRun, false);
    makeWindow();
    window->show();
    ASSERT_TRUE(testsupport::windowExposed(window.get()));
    reportDeviceState(11);
    QWidget* strip = window->notificationStrip();
    ASSERT_EQ(stripText(strip), kReady);

    // The session's language changes: the window is told as every window is.
    GermanCatalogue german;
    ASSERT_TRUE(QCoreApplication::installTranslator(&german));
    QEvent localeChange(QEvent::LocaleChange);
    QCoreApplication::sendEvent(window.get(), &localeChange);
    EXPECT_EQ(window->form().menuFile->title(), QStringLiteral("&Datei"));
    EXPECT_EQ(
        stripText(strip), QStringLiteral("Drücken Sie die Scan-Taste, um mit dem Scannen zu beginnen."));
    window->grab().save(QString::fromStdString(
        (testsupport::testOutputFolder("MainWindowWireless") / "ready-in-german.png").string()));

    // Taking the catalogue out while the window still exists shows that the way back to the source
    // texts works too. sendEvent() does not take over the event, so the same object on the stack
    // can be sent again.
    QCoreApplication::removeTranslator(&german);
    QCoreApplication::sendEvent(window.get(), &localeChange);
    EXPECT_EQ(window->form().menuFile->title(), QStringLiteral("&File"));
    EXPECT_EQ(stripText(strip), kReady);
}

} // namespace
} // namespace mainwindowtest

namespace mainwindowtest {
namespace {

TEST_F(WirelessStatusDisplay, OnAFirstRunAClickOnTheWifiNoteOpensTheSettings)
{
    pb_utilities::ConfigUi().set(configUi::isFirstRun, true);
    makeWindow();
    window->show();
    ASSERT_TRUE(testsupport::windowExposed(window.get()));
    reportDeviceState(11);
    QWidget* strip = window->notificationStrip();
    ASSERT_EQ(stripText(strip), kWifiReady);

    // The timer must run before the click: if the dialog opens with an event loop of its own, the
    // click does not return until the dialog is closed, and the timer still fires inside that
    // loop. Every 20 milliseconds it looks for the dialog, and once it is visible it notes this,
    // rejects it and stops.
    bool settingsShown = false;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (!window->settingsDialog()->isVisible())
            return;
        settingsShown = true;
        window->settingsDialog()->reject();
        closer.stop();
    });
    closer.start(20);
    QTest::mouseClick(strip, Qt::LeftButton, {}, QPoint(20, 10));
    ASSERT_TRUE(testsupport::eventually([&] { return settingsShown; }));

    // After a scan was shown in this run the plain instruction is back.
    reportDeviceState(12);
    reportDeviceState(11);
    EXPECT_EQ(stripText(strip), kReady);
}

} // namespace
} // namespace mainwindowtest
