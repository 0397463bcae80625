/*
 * Drives one image preview through its states: an animation read from numbered frame files, a
 * fitted scan, drag and drop, double click and a notification strip laid over it. The tests write
 * their own frames into a temporary folder, call the preview directly and then read pixels back
 * from the picture it composed. Animation steps are triggered by hand, so no test waits for the
 * frame timer. Tests that depend on resizing or on the strip first show the preview and wait until
 * its window is exposed. Two tests also save a grab of the view to the test output folder.
 */
#include "shell/previews/ImagePreview.h"

#include "shell/previews/NotificationItem.h"

#include "testsupport/Eventually.h"
#include "testsupport/TempDir.h"
#include "testsupport/TestOutput.h"
#include "testsupport/Windows.h"

#include <QApplication>
#include <QDropEvent>
#include <QFontMetrics>
#include <QGraphicsProxyWidget>
#include <QMimeData>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

constexpr int kSide = 300;

class ImagePreviewTest : public ::testing::Test {
protected:
    // Without its frame the view's drawing area is the full 300 x 300, so the pixel positions and
    // row numbers in the tests can be worked out from kSide alone.
    ImagePreviewTest()
    {
        preview.setFrameShape(QFrame::NoFrame);
        preview.resize(kSide, kSide);
    }

    // Writes frames 01 to `count` of an animation and gives its pattern.
    QString writeAnimation(const std::string& name, int count)
    {
        // The placeholder stays in the returned pattern; only a copy of it is filled in for each
        // file. With the name "scanner" the pattern ends in scanner_%1.png and frame 3 is saved as
        // scanner_03.png, the number padded to two digits.
        const QString pattern = QString::fromStdString((dir / (name + "_%1.png")).string());
        for (int i = 1; i <= count; ++i) {
            QImage frame(kSide, kSide, QImage::Format_ARGB32);
            frame.fill(Qt::white);
            // The square moves 10 pixels to the right per frame, so no two frames are alike. It
            // covers rows 10 to 29 only, well above the rows that hintsDrawnAt reads.
            QPainter(&frame).fillRect(10 * i, 10, 20, 20, QColor(200, 60, 60));
            frame.save(QString(pattern).replace(
                QStringLiteral("%1"), QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'))));
        }
        return pattern;
    }

    // One step of the animation, as the frame timer's timeout makes it.
    void step()
    {
        // Invoked by name and directly, so connected slots in this thread have normally run when
        // step returns, and the 500 ms interval need not pass. The timer itself is neither stopped
        // nor restarted by this.
        QMetaObject::invokeMethod(&preview.animationTimerObject(), "timeout", Qt::DirectConnection);
    }

    // Whether the picture holds dark text pixels right of x near the hints' line.
    bool hintsDrawnAt(int x) const
    {
        // Reads rows 225 to 255 and at most 60 columns from x. The white frame has gray 255 and
        // counts as empty. A fully transparent pixel has gray 0 and would count as dark, so the
        // picture must be covered by an opaque frame here.
        const QImage picture = preview.picture().toImage();
        for (int y = 225; y < 256; ++y)
            for (int px = x; px < x + 60 && px < picture.width(); ++px)
                if (qGray(picture.pixel(px, y)) < 100)
                    return true;
        return false;
    }

    // Declared before the preview, so the folder object is destroyed after it and outlives
    // anything the preview does with the frame files.
    testsupport::TempDir dir{"qp-preview"};
    shell::ImagePreview preview;
};

TEST_F(ImagePreviewTest, AnAnimationCyclesThroughTheFramesThatExist)
{
    preview.setAnimation(writeAnimation("scanner", 8), true);
    EXPECT_EQ(preview.state(), shell::ImagePreview::EPreviewState_Animation);
    EXPECT_EQ(preview.frameCount(), 8);
    EXPECT_TRUE(preview.animationTimerObject().isActive());
    EXPECT_EQ(preview.animationTimerObject().interval(), 500);
    // The index counts from 0 and wraps after the last file: step 1 gives 1, step 7 gives 7 and
    // step 8 gives 8 % 8 = 0.
    for (int i = 1; i <= 8; ++i) {
        step();
        EXPECT_EQ(preview.currentFrame(), i % 8);
    }

    // A shorter animation starts from its first frame.
    for (int i = 0; i < 5; ++i)
        step();
    // The preview stands at index 5 here, which a three-frame animation does not have, so loading
    // has to reset the index and not just the frame count.
    preview.loadAnimation(writeAnimation("status", 3));
    EXPECT_EQ(preview.currentFrame(), 0);
    step();
    EXPECT_EQ(preview.currentFrame(), 1);
}

TEST_F(ImagePreviewTest, AnAnimationWithoutFilesLeavesATransparentPicture)
{
    preview.loadAnimation(QString::fromStdString((dir / "missing_%1.png").string()));
    EXPECT_EQ(preview.state(), shell::ImagePreview::EPreviewState_None);
    const QImage picture = preview.picture().toImage();
    // The picture must exist even without frames: it is a see-through image, not a null one, which
    // would have no pixel to read below.
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(qAlpha(picture.pixel(kSide / 2, kSide / 2)), 0);
}

TEST_F(ImagePreviewTest, ButtonHintsAreDrawnOnAnimationsOfSeveralFrames)
{
    struct Case {
        int frames;
        bool hints;
        bool drawn;
    };
    // Hints need both the flag and more than one frame: a single frame with the flag set shows
    // none, and neither do eight frames without it.
    const Case cases[] = {{8, true, true}, {1, true, false}, {8, false, false}};
    for (const Case& c : cases) {
        preview.setAnimation(writeAnimation("hints" + std::to_string(c.frames), c.frames), c.hints);
        step();
        // The two hints sit side by side near the bottom, so each is looked for in its own band of
        // columns, 217 to 276 and 48 to 107.
        EXPECT_EQ(hintsDrawnAt(217), c.drawn) << c.frames << c.hints;
        EXPECT_EQ(hintsDrawnAt(48), c.drawn) << c.frames << c.hints;
        preview.showScan(QImage()); // leaves the animation state
    }
}

TEST_F(ImagePreviewTest, AHintIsBrokenOnceAtASpace)
{
    QFont font;
    font.setPixelSize(11);
    const QFontMetrics metrics(font);
    const QString label = QStringLiteral("Start / Stop Scan");
    // Limits and heights are measured with the same font that is passed to wrapText, so the cases
    // hold whatever font the machine supplies.
    const int line = metrics.boundingRect(label).height();
    struct Case {
        QString text;
        int limit;
        QString wrapped;
        int height;
    };
    // A text exactly as wide as the limit stays on one line. Otherwise it breaks at the last space
    // whose left part fits, here after "Start / Stop". If not even "Start" fits, it breaks at the
    // first space, and the rest stays whole although it is too wide. A text without spaces is
    // returned unchanged with the height of one line.
    const Case cases[] = {
        {label, metrics.boundingRect(label).width(), label, line},
        {label, metrics.boundingRect(QStringLiteral("Start / Stop")).width() + 1,
            QStringLiteral("Start / Stop\nScan"), 2 * line},
        {label, metrics.boundingRect(QStringLiteral("Start")).width() - 1,
            QStringLiteral("Start\n/ Stop Scan"), 2 * line},
        {QStringLiteral("Unbreakable"), 1, QStringLiteral("Unbreakable"),
            metrics.boundingRect(QStringLiteral("Unbreakable")).height()},
    };
    for (const Case& c : cases) {
        int height = 0;
        EXPECT_EQ(shell::ImagePreview::wrapText(c.text, font, c.limit, height), c.wrapped) << c.limit;
        EXPECT_EQ(height, c.height) << c.limit;
    }
}

TEST_F(ImagePreviewTest, AScanIsFittedAndRefittedWhenTheViewResizes)
{
    QImage scan(400, 200, QImage::Format_ARGB32_Premultiplied);
    scan.fill(QColor(20, 90, 160));
    bool fetched = false;
    // The preview asks this source for the image when it has to fit it anew. The lambda refers to
    // locals of the test while the preview belongs to the fixture and lives longer, so it must not
    // be called after the test body ends.
    preview.setSelectionSource([&] {
        fetched = true;
        return scan;
    });
    preview.setAnimation(writeAnimation("scanner", 2), true);
    preview.showScan(scan);
    EXPECT_EQ(preview.state(), shell::ImagePreview::EPreviewState_Scan);
    EXPECT_FALSE(preview.animationTimerObject().isActive());
    QImage picture = preview.picture().toImage();
    // 400 x 200 in 300 x 300: 300 x 150, centred.
    EXPECT_EQ(picture.pixelColor(kSide / 2, kSide / 2), QColor(20, 90, 160));
    // The fitted scan takes rows 75 to 224, so row 20 lies in the transparent margin above it.
    EXPECT_EQ(qAlpha(picture.pixel(kSide / 2, 20)), 0);

    preview.show();
    ASSERT_TRUE(testsupport::windowExposed(&preview));
    preview.resize(200, 400);
    QApplication::processEvents();
    EXPECT_TRUE(fetched);
    picture = preview.picture().toImage();
    EXPECT_EQ(picture.size(), QSize(200, 400) * preview.devicePixelRatioF());
    // In a 200 x 400 view the scan becomes 200 x 100. At a pixel ratio of 1 it takes rows 150 to
    // 249, so row 200 shows the scan and row 130 the margin.
    EXPECT_EQ(picture.pixelColor(100, 200), QColor(20, 90, 160));
    EXPECT_EQ(qAlpha(picture.pixel(100, 130)), 0);
}

TEST_F(ImagePreviewTest, ADropOpensTheFirstLocalFileAndADoubleClickAsksForEditMode)
{
    QSignalSpy dropped(&preview, &shell::ImagePreview::imageDragAndDropped);
    QSignalSpy doubleClicked(&preview, &shell::ImagePreview::previewDoubleClicked);
    preview.setAcceptDrops(true);
    preview.show();
    ASSERT_TRUE(testsupport::windowExposed(&preview));

    struct Case {
        QList<QUrl> urls;
        QStringList paths;
    };
    // Of several files only the first is reported, and its path comes back decoded, with the space
    // and the # intact. A web address or plain text gives no signal at all.
    const Case cases[] = {
        {{QUrl::fromLocalFile(QStringLiteral("/tmp/a #1.png")),
             QUrl::fromLocalFile(QStringLiteral("/tmp/b.png"))},
            {QStringLiteral("/tmp/a #1.png")}},
        {{QUrl(QStringLiteral("https://example.invalid/c.png"))}, {}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        dropped.clear();
        QMimeData mime;
        if (!c.urls.isEmpty())
            mime.setUrls(c.urls);
        else
            mime.setText(QStringLiteral("not a file"));
        const QPoint at(50, 50);
        // The enter event has to come first, since Qt hands a drop to the widget that accepted the
        // enter. It is accepted for every case, even plain text; the content is sorted out at the
        // drop.
        QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(preview.viewport(), &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(preview.viewport(), &drop);
        QStringList paths;
        for (const QList<QVariant>& arguments : dropped)
            paths << arguments.first().toString();
        EXPECT_EQ(paths, c.paths);
    }

    QTest::mouseDClick(preview.viewport(), Qt::LeftButton);
    EXPECT_EQ(doubleClicked.count(), 1);
}

TEST_F(ImagePreviewTest, TheNotificationStripIsKeptNarrowerThanTheView)
{
    auto* strip = new shell::NotificationItem;
    preview.setNotificationItem(strip);
    preview.show();
    ASSERT_TRUE(testsupport::windowExposed(&preview));
    // The strip is 18 pixels narrower than the view: 200 gives 182 and 300 gives 282. At 10 the
    // difference would be negative, and the strip is as wide as the view instead. The last pair
    // shows that it grows back after having been that small.
    for (const auto& [viewWidth, stripWidth] :
        {std::pair{200, 182}, std::pair{10, 10}, std::pair{300, 282}}) {
        preview.resize(viewWidth, 120);
        QApplication::processEvents();
        EXPECT_EQ(strip->width(), stripWidth) << viewWidth;
    }
}

// While the notification strip shows, the scan is fitted to the area below
// it, whole; once the strip goes, to the whole view again.
TEST_F(ImagePreviewTest, AScanIsFittedBelowTheNotificationStripWhileItShows)
{
    const QColor ink(20, 90, 160);
    QImage scan(200, 400, QImage::Format_ARGB32_Premultiplied);
    scan.fill(ink);
    preview.setSelectionSource([&] { return scan; });
    auto* strip = new shell::NotificationItem;
    preview.setNotificationItem(strip);
    preview.show();
    ASSERT_TRUE(testsupport::windowExposed(&preview));
    // A 200 x 400 scan in the 300 x 300 view becomes 150 x 300 and fills the whole height, so any
    // row lost to the strip shows up at once.
    preview.showScan(scan);
    // The rows the scan takes in the picture.
    const auto rowsOfTheScan = [&] {
        // Looks down the middle column, which the centred scan always crosses, for the exact ink
        // colour. Both values stay -1 if no row matches.
        const QImage picture = preview.picture().toImage();
        int first = -1;
        int last = -1;
        for (int y = 0; y < picture.height(); ++y)
            if (picture.pixelColor(picture.width() / 2, y) == ink) {
                first = first < 0 ? y : first;
                last = y;
            }
        return std::pair{first, last};
    };
    EXPECT_EQ(rowsOfTheScan(), (std::pair{0, kSide - 1}));

    strip->showNotification(QStringLiteral("Saving successful"), false, 60000);
    ASSERT_TRUE(testsupport::eventually([&] { return strip->isVisible(); }));
    ASSERT_NE(strip->graphicsProxyWidget(), nullptr);
    // The strip lives in the scene, so its lower edge is mapped to view coordinates before it is
    // compared with rows of the picture.
    const int stripBottom
        = int(preview.mapFromScene(strip->graphicsProxyWidget()->sceneBoundingRect().bottomLeft()).y());
    ASSERT_GT(stripBottom, 10);
    const auto [first, last] = rowsOfTheScan();
    EXPECT_GE(first, stripBottom) << "the strip hides the top of the scan";
    EXPECT_EQ(last, kSide - 1) << "the scan is cropped";
    // Allows a gap of a few rows. With a strip ending at 40, the difference must exceed 250; as
    // the last row is 299, the scan may start at rows 40 to 48.
    EXPECT_GT(last - first, kSide - stripBottom - 10) << "fitted to the area left";
    const auto path = testsupport::testOutputFolder("ImagePreview") / "scan-below-message.png";
    EXPECT_TRUE(preview.grab().save(QString::fromStdString(path.string())));

    strip->hide();
    // No events are processed after hide, so the refit must happen within that call.
    EXPECT_EQ(rowsOfTheScan(), (std::pair{0, kSide - 1}));
}

TEST_F(ImagePreviewTest, PictureOfAScanUnderAMessage)
{
    QImage scan(600, 420, QImage::Format_ARGB32_Premultiplied);
    scan.fill(QColor(250, 248, 240));
    {
        // The block ends the painter before the scan is handed to the preview, as an image should
        // not be copied or drawn while it is still being painted on.
        QPainter painter(&scan);
        painter.setPen(QColor(40, 40, 40));
        QFont font;
        font.setPixelSize(22);
        painter.setFont(font);
        for (int row = 0; row < 9; ++row)
            painter.drawText(40, 110 + row * 32, QStringLiteral("Scanned line %1 of the page").arg(row + 1));
    }
    preview.setSelectionSource([&] { return scan; });
    preview.resize(420, 320);
    preview.setAnimation(writeAnimation("scanner", 2), true);
    auto* strip = new shell::NotificationItem;
    strip->setStyleSheet(
        QStringLiteral("QFrame#NotificationItem { background: #fff6d5; border: 1px solid #c8a000; }"));
    preview.setNotificationItem(strip);
    preview.show();
    ASSERT_TRUE(testsupport::windowExposed(&preview));
    preview.showScan(scan);
    strip->showNotification(QStringLiteral("Saving successful"), false, 10000);
    QApplication::processEvents();
    const auto path = testsupport::testOutputFolder("ImagePreview") / "scan-with-message.png";
    ASSERT_TRUE(preview.grab().save(QString::fromStdString(path.string())));
}

} // namespace
