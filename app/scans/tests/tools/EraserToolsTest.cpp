/*
 * Tests erasing on the edit preview: a stroke drawn through ImagePreviewItem makes pixels of the
 * store's mask transparent, and the next paint carries the mask into the preview image. The
 * fixture loads a scan of a single colour, so after a repaint a pixel is either that colour or
 * erased. Two further tests cover the mouse signals of EraserItem and the padding done by
 * makePowerOfTwo.
 */
#include "EditSceneHarness.h"

#include "scans/tools/EraserItem.h"
#include "scans/tools/EraserLayerItem.h"
#include "scans/tools/PowerOfTwo.h"

#include <QGraphicsSceneMouseEvent>
#include <QImage>
#include <QPainter>

#include <vector>

namespace {

class EraserToolsTest : public EditSceneHarness {
protected:
    // The scan has to be loaded before makeScene(), which hands the store's mask and preview
    // transform to the new preview item.
    void SetUp() override
    {
        EditSceneHarness::SetUp();
        QImage scan(120, 80, QImage::Format_ARGB32);
        scan.fill(QColor(200, 40, 90));
        loadScan(scan);
        makeScene();
    }

    // Refers to the store's live mask, so a stroke shows up here without a repaint.
    QImage& mask() { return *store().getEraserMask(); }
    // Paints the scene as a view would, which merges the mask.
    void paintScene()
    {
        // Larger than the 120x80 scan, so the whole item is painted. The target's pixels are not
        // looked at; only the side effect on the preview counts.
        QImage target(200, 200, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&target);
        m_scene->render(&painter, QRectF(0, 0, 200, 200), QRectF(0, 0, 200, 200));
    }
    static bool allWhite(const QImage& image)
    {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != 0xFFFFFFFFu)
                    return false;
        return true;
    }
};

TEST_F(EraserToolsTest, StrokeErasesTheMaskAndRepaintsAroundIt)
{
    ASSERT_TRUE(allWhite(mask())) << "a new mask erases nothing";
    const QRect area
        = m_preview->drawEraserLine(Ui::EraserLayerItem::DestinationOut, {10.4, 20.6}, {30.5, 5.2}, 10);
    // The line spans x 10.4 to 30.5 and y 5.2 to 20.6, while the returned area spans x 0 to 42 and
    // y -5 to 32. It leaves a margin around the pen and is not clipped to the mask, hence the
    // negative top.
    EXPECT_EQ(area, QRect(0, -5, 42, 37));
    // With a width of 10 the pen reaches 5 to either side. (20, 13) lies about 0.2 from the line
    // and (25, 20) about 8.4.
    EXPECT_EQ(qAlpha(mask().pixel(20, 13)), 0) << "on the line";
    EXPECT_EQ(mask().pixel(60, 60), 0xFFFFFFFFu) << "away from the line";
    EXPECT_EQ(mask().pixel(25, 20), 0xFFFFFFFFu) << "beyond half the width";

    // A press without movement leaves a dot of the pen's width.
    m_preview->drawEraserLine(Ui::EraserLayerItem::DestinationOut, {90, 50}, {90, 50}, 12);
    // Width 12 means a radius of 6: x = 94 is 4 from the centre and erased, x = 98 is 8 away and
    // untouched.
    EXPECT_EQ(qAlpha(mask().pixel(90, 50)), 0);
    EXPECT_EQ(qAlpha(mask().pixel(94, 50)), 0);
    EXPECT_EQ(mask().pixel(98, 50), 0xFFFFFFFFu);

    // The next paint merges the mask into the preview.
    EXPECT_TRUE(m_preview->isDirty());
    paintScene();
    EXPECT_FALSE(m_preview->isDirty());
    EXPECT_EQ(qAlpha(store().getImagePreview().pixel(20, 13)), 0);
    EXPECT_EQ(store().getImagePreview().pixel(60, 60), QColor(200, 40, 90).rgba());
}

TEST_F(EraserToolsTest, UndoRestoresAWhiteMaskAndTheWholePreview)
{
    // Runs from corner to corner and so through (60, 40). Painting before the undo matters: the
    // preview has already lost those pixels, so a white mask alone would not bring them back.
    m_preview->drawEraserLine(Ui::EraserLayerItem::DestinationOut, {0, 0}, {119, 79}, 20);
    paintScene();
    ASSERT_EQ(qAlpha(store().getImagePreview().pixel(60, 40)), 0);

    m_preview->clearEraser();
    EXPECT_TRUE(allWhite(mask()));
    paintScene();
    EXPECT_EQ(store().getImagePreview().pixel(60, 40), QColor(200, 40, 90).rgba());

    // After a reset the layer still paints into the same mask.
    m_preview->reset();
    m_preview->drawEraserLine(Ui::EraserLayerItem::DestinationOut, {60, 40}, {60, 40}, 6);
    EXPECT_EQ(qAlpha(mask().pixel(60, 40)), 0);
}

TEST_F(EraserToolsTest, UnknownModeOrNoMaskDrawsNothing)
{
    // An empty rectangle tells the caller that nothing needs repainting.
    EXPECT_EQ(m_preview->drawEraserLine(7, {10, 10}, {50, 50}, 10), QRect());
    EXPECT_TRUE(allWhite(mask()));

    Ui::ImagePreviewItem bare;
    EXPECT_TRUE(bare.needsEraserMask());
    QImage nothing;
    bare.initEraserMask(&nothing);
    EXPECT_TRUE(bare.needsEraserMask()) << "a null image is no mask";
    EXPECT_EQ(bare.drawEraserLine(0, {10, 10}, {50, 50}, 10), QRect());
    EXPECT_FALSE(m_preview->needsEraserMask());
}

TEST_F(EraserToolsTest, EraserReportsPressesAndDrags)
{
    auto* eraser = new EraserItem();
    EXPECT_EQ(eraser->boundingRect(), QRectF(-5, -5, 10, 10)) << "10 across until sized";
    eraser->setSize(11);
    // The offset is half the size in whole numbers: 11 gives -5, so the square reaches from -5 to
    // 6 and an odd size sits slightly off centre.
    EXPECT_EQ(eraser->boundingRect(), QRectF(-5, -5, 11, 11));
    eraser->setSize(40);
    eraser->setPos(300, 300);
    m_scene->addItem(eraser);
    // Comes before any mouse input, since SceneMouse sends its events to the native window of the
    // view set here.
    showScene(m_scene.get());
    std::vector<Qt::MouseButtons> clicked, moved;
    QObject::connect(eraser, &EraserItem::eraseClicked,
        [&](QGraphicsSceneMouseEvent* event) { clicked.push_back(event->buttons()); });
    QObject::connect(eraser, &EraserItem::eraseMoved,
        [&](QGraphicsSceneMouseEvent* event) { moved.push_back(event->buttons()); });

    m_mouse.press({300, 300});
    EXPECT_TRUE(eraser->isPressed());
    m_mouse.moveTo({305, 302});
    m_mouse.release({305, 302});
    EXPECT_FALSE(eraser->isPressed());
    m_mouse.press({300, 300}, Qt::RightButton);
    m_mouse.release({300, 300}, Qt::RightButton);
    EXPECT_EQ(clicked, (std::vector<Qt::MouseButtons>{Qt::LeftButton, Qt::RightButton}))
        << "the right button is reported too";
    // Only the left press is followed by a move, and neither a press nor a release may count as
    // one.
    EXPECT_EQ(moved, std::vector<Qt::MouseButtons>{Qt::LeftButton});
}

// makePowerOfTwo changes the image in place and returns whether it grew. Each side is rounded up
// by itself, so 100x64 becomes 128x64 and 3x17 becomes 4x32, while 1 already counts as a power of
// two.
TEST(PowerOfTwo, PadsOnTheRightAndBottomOnly)
{
    const struct {
        QSize in, out;
        bool changed;
    } cases[] = {{{100, 64}, {128, 64}, true}, {{64, 64}, {64, 64}, false}, {{1, 1}, {1, 1}, false},
        {{3, 17}, {4, 32}, true}};
    for (const auto& c : cases) {
        QImage image(c.in, QImage::Format_ARGB32);
        image.fill(QColor(10, 20, 30, 40));
        EXPECT_EQ(makePowerOfTwo(image), c.changed) << c.in.width() << "x" << c.in.height();
        EXPECT_EQ(image.size(), c.out);
        EXPECT_EQ(image.format(), QImage::Format_ARGB32);
        // The last pixel of the old image keeps its coordinates, which shows that the picture was
        // not moved or scaled.
        EXPECT_EQ(image.pixel(c.in.width() - 1, c.in.height() - 1), QColor(10, 20, 30, 40).rgba());
        if (c.changed) {
            // The added area is fully transparent, not a stretched edge.
            EXPECT_EQ(image.pixel(c.out.width() - 1, c.out.height() - 1), 0u);
        }
    }
}

} // namespace
