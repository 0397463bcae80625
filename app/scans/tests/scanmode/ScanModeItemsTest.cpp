/*
 * Checks the items drawn in the scan scene one by one, without a viewer or an engine. Most tests
 * read back sizes, bounds and single pixels; the bars are painted straight into an image by
 * paintedBar. Where the outcome is only visible as a Qt message, a QtMessages object is created
 * before the item so that it catches the output.
 */
#include "scans/scanmode/LabelItem.h"
#include "scans/scanmode/Pixmap.h"
#include "scans/scanmode/PowerOfTwo.h"
#include "scans/scanmode/ProgressBarItem.h"

#include "testsupport/QtMessages.h"

#include <QGraphicsScene>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

#include <gtest/gtest.h>

namespace {

// Alpha comes first in the value, so this is an opaque 240, 231, 179.
const QColor kBarColour = QColor::fromRgba(0xfff0e7b3);

QImage paintedBar(Ui::ProgressBarItemBase& bar)
{
    QImage image(256, 32, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels; clearing it makes the alpha checks see only what the bar
    // painted.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QStyleOptionGraphicsItem option;
    bar.paint(&painter, &option, nullptr);
    return image;
}

} // namespace

TEST(PowerOfTwo, PadsEachSideToTheNextPowerOfTwoKeepingThePictureAtTheTopLeft)
{
    // The sides are padded independently: 64 x 20 keeps its width and grows to a height of 32,
    // while 128 x 256 stays as it is.
    const struct {
        QSize in;
        QSize out;
    } cases[] = {{{35, 35}, {64, 64}}, {{64, 20}, {64, 32}}, {{128, 256}, {128, 256}}, {{1, 1}, {1, 1}}};
    for (const auto& c : cases) {
        QImage image(c.in, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::red);
        Ui::padToPowerOfTwo(image);
        EXPECT_EQ(image.size(), c.out) << c.in.width() << "x" << c.in.height();
        EXPECT_EQ(image.format(), QImage::Format_ARGB32_Premultiplied);
        // The picture's last pixel, (34, 34) for 35 x 35, is still at its old place, so the
        // padding went to the right and below.
        EXPECT_EQ(image.pixelColor(c.in.width() - 1, c.in.height() - 1), QColor(Qt::red));
        // For 35 x 35 the far corner (63, 63) is padding with alpha 0; where no padding was needed
        // it is still the red picture with alpha 255.
        EXPECT_EQ(image.pixelColor(c.out.width() - 1, c.out.height() - 1).alpha(), c.in == c.out ? 255 : 0)
            << "the padding is transparent";
    }
}

TEST(PixmapItems, PaddedPicturesKeepTheirOwnBoundsAndTurnAroundTheirCentre)
{
    QImage picture(35, 35, QImage::Format_ARGB32);
    picture.fill(Qt::green);
    Ui::PixmapItem item(picture);
    EXPECT_EQ(item.pixmap().size(), QSize(64, 64));
    EXPECT_EQ(item.boundingRect(), QRectF(0, 0, 35, 35));
    item.setFlag(QGraphicsItem::ItemIsSelectable);
    // A selectable item gets half a pixel of margin on each side for the selection outline: 35 + 2
    // x 0.5 = 36, starting at -0.5.
    EXPECT_EQ(item.boundingRect(), QRectF(-0.5, -0.5, 36, 36));
    EXPECT_TRUE(Ui::PixmapItem(QImage()).boundingRect().isEmpty()) << "a missing picture draws nothing";

    Ui::Pixmap animated(QPixmap::fromImage(picture));
    // Whole-number half of the picture's own side, 35 / 2 = 17; the padded side of 64 would give
    // 32 and make the picture wobble as it turns.
    EXPECT_EQ(animated.transformOriginPoint(), QPointF(17, 17));
    EXPECT_EQ(animated.boundingRect(), QRectF(0, 0, 35, 35));
    EXPECT_FALSE(animated.isEnabled()) << "it takes no mouse or key events";
}

TEST(LabelItem, AFixedSizeLabelRendersIntoAPowerOfTwoImageAndRebuildsItOnlyOnce)
{
    testsupport::QtMessages messages;
    Ui::LabelItem label;
    label.setFixedSize(100, 30);
    label.setBackgroundColor(QColor(40, 40, 40));
    label.setOutlineColor(QColor(40, 40, 40));
    label.setCornerRadius(0);
    label.setText(QStringLiteral("12.345ms"));
    EXPECT_EQ(label.pixmap().size(), QSize(128, 32));
    const QImage image = label.pixmap().toImage();
    EXPECT_EQ(image.pixelColor(50, 2), QColor(40, 40, 40)) << "inside the 98 x 28 box";
    EXPECT_EQ(image.pixelColor(110, 10).alpha(), 0) << "outside the box";
    label.setText(QStringLiteral("1.000ms"));
    // Two texts were set and the pixmap was read in between, yet only one message may have been
    // written by now.
    EXPECT_EQ(messages.debugs().count(QStringLiteral("Update label with fixed size.")), 1);
    label.updateImage();
    EXPECT_EQ(label.text(), QStringLiteral("1.000ms"));
}

TEST(ProgressBar, TheBasicBarFillsItsShareWithTheEndCapAtTheLeadingEnd)
{
    // The filled length is value x 200 pixels from x = 5, in the bar colour.
    const struct {
        // At 0.06 the length is 12 pixels, x = 5 to 16, so x = 17 must already have another
        // colour.
        float value;
        int filled;
    } cases[] = {{0.0f, 0}, {0.06f, 12}, {0.5f, 100}, {1.0f, 200}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        Ui::ProgressBarItemBasic bar(nullptr, nullptr);
        bar.setValue(c.value);
        const QImage image = paintedBar(bar);
        // An empty bar has no first or last filled pixel: 5 + 0 - 1 would point left of its start.
        if (c.filled > 0) {
            EXPECT_EQ(image.pixelColor(5, 8), kBarColour);
            EXPECT_EQ(image.pixelColor(5 + c.filled - 1, 8), kBarColour);
        }
        EXPECT_NE(image.pixelColor(5 + c.filled, 8), kBarColour) << "the bar ends there";
        EXPECT_EQ(image.pixelColor(100, 17).alpha(), 100) << "the grey background below the bar";
    }
}

TEST(ProgressBar, HidingTheBarHidesItsCaptionAndMissingPicturesAreReported)
{
    testsupport::QtMessages messages;
    // Declared before the bars so that it is destroyed after them; a scene deletes the items it
    // still holds, and these live on the stack.
    QGraphicsScene scene;
    Ui::ProgressBarItemBranded branded(nullptr, &scene);
    EXPECT_TRUE(
        messages.warnings().contains(QStringLiteral("Could not initialize Ui elements for ProgressBarItem.")))
        << "the skin's pictures are not there in the tests";
    ASSERT_NE(branded.caption(), nullptr);
    EXPECT_EQ(branded.caption()->scene(), &scene);
    EXPECT_EQ(branded.caption()->pos(), QPointF(58, 15));
    branded.setBarVisible(false);
    EXPECT_FALSE(branded.isVisible());
    EXPECT_FALSE(branded.caption()->isVisible());
    branded.retranslate();
    // The bar and one caption, hidden or not; a caption left over from before retranslate would
    // make three.
    EXPECT_EQ(scene.items().size(), 2) << "a new caption replaces the old one";

    Ui::ProgressBarItemBasic basic(nullptr, &scene);
    EXPECT_EQ(basic.caption(), nullptr);
    basic.setBarVisible(false);
    EXPECT_FALSE(basic.isVisible());
}
