/*
 * Follows the images used while a scan is edited: the filtered preview, the eraser mask and the
 * selection cut from them. Each test adds a scan to a fresh ScanManager, since edit items cannot
 * be set up from an empty history. Plain colours make the expected pixels easy to predict, and the
 * mask is painted on directly, as an eraser would do.
 */
#include "ScanStoreFixture.h"

#include "scans/store/ScanManager.h"

#include <QPainter>

namespace {

class EditModeImagesTest : public ScanStoreFixture {
protected:
    static QImage plain(const QColor& colour)
    {
        QImage image(120, 80, QImage::Format_ARGB32);
        image.fill(colour);
        return image;
    }
    void checkPreviewFiltering();
};

TEST_F(EditModeImagesTest, PreviewIsFilteredOnlyWhenTheSettingsChangeOrWhenForced)
{
    // A failed ASSERT in the helper leaves only the helper, so the loop goes on and the mapping is
    // still switched off at the end.
    for (bool mapped : {false, true}) {
        SCOPED_TRACE(mapped ? "memory-mapped" : "in memory");
        setMemoryMapping(mapped);
        checkPreviewFiltering();
    }
    setMemoryMapping(false);
}

void EditModeImagesTest::checkPreviewFiltering()
{
    ScanManager store;
    EXPECT_FALSE(store.initEditModeItems()); // empty history
    ASSERT_TRUE(store.addScan(plain(QColor(40, 80, 120))));
    ASSERT_TRUE(store.initEditModeItems());
    ASSERT_NE(store.getEraserMask(), nullptr);
    EXPECT_EQ(store.getImagePreview().isFileMapped(), pb_utilities::ConfigUi().enableMemoryMapping());
    // White means that nothing is erased yet.
    EXPECT_EQ(store.getEraserMask()->pixel(5, 5), QColor(Qt::white).rgba());

    const ColorSettings neutral = ColorSettings::neutral();
    store.updateImagePreview(neutral, false);
    EXPECT_EQ(store.getImagePreview().pixel(3, 3), QColor(40, 80, 120).rgba());
    // A pixel changed by hand serves as a marker: it survives as long as the preview is left alone
    // and vanishes when the preview is filtered again from the scan.
    store.getImagePreview().setPixel(3, 3, qRgba(1, 2, 3, 255));
    store.updateImagePreview(neutral, false); // same settings: untouched
    EXPECT_EQ(store.getImagePreview().pixel(3, 3), qRgba(1, 2, 3, 255));
    store.updateImagePreview(neutral, true);
    EXPECT_EQ(store.getImagePreview().pixel(3, 3), QColor(40, 80, 120).rgba());
    // The scan itself is never filtered by the preview.
    EXPECT_EQ(store.getImageOriginal().pixel(3, 3), QColor(40, 80, 120).rgba());

    store.releaseEditModeItems(true, true);
    // Even a forced update does not bring a released preview back.
    store.updateImagePreview(neutral, true);
    EXPECT_TRUE(store.getImagePreview().isNull());
    EXPECT_EQ(store.getEraserMask(), nullptr);
}

TEST_F(EditModeImagesTest, ErasedPartsComeOutInTheBackgroundOfTheAcceptedSelection)
{
    ScanManager store;
    ASSERT_TRUE(store.addScan(plain(QColor(200, 10, 10))));
    ColorSettings settings = ColorSettings::neutral();
    settings.background = QColor(0, 0, 255);
    store.setColorSettings(settings);
    ASSERT_TRUE(store.initEditModeItems());
    store.updateImagePreview(settings, false);
    {
        // The inner scope ends the painter before refreshPreview reads the mask.
        QPainter painter(store.getEraserMask());
        // Source mode overwrites the pixels; with the default mode, painting a transparent colour
        // would leave the mask white.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(QRect(0, 0, 20, 80), Qt::transparent);
    }
    store.refreshPreview(false);
    // The erased strip covers x = 0 to 19, so x = 10 lies in it and x = 30 does not.
    EXPECT_EQ(qAlpha(store.getImagePreview().pixel(10, 10)), 0);
    EXPECT_EQ(qAlpha(store.getImagePreview().pixel(30, 10)), 255);

    // A selection from (10, 20) to (110, 70), reaching into the erased strip.
    store.updateImageSelection(
        QPolygonF({QPointF(10, 20), QPointF(110, 20), QPointF(110, 70), QPointF(10, 70)}));
    const QImage selection = store.getImageSelection();
    ASSERT_EQ(selection.size(), QSize(100, 50));
    // Selection pixels are offset by (10, 20): (2, 10) is (12, 30) in the scan, inside the strip,
    // and comes out in the blue background. (50, 10) is (60, 30), outside it, and keeps the scan's
    // colour.
    EXPECT_EQ(selection.pixel(2, 10), qRgb(0, 0, 255));
    EXPECT_EQ(selection.pixel(50, 10), qRgb(200, 10, 10));
    // Taking the selection also releases the preview.
    EXPECT_TRUE(store.getImagePreview().isNull());
    EXPECT_TRUE(store.isMemoryOk());
}

TEST_F(EditModeImagesTest, ASimpleSelectionIsAnUnchangedCopy)
{
    ScanManager store;
    store.updateImageSelectionSimple(); // empty history: nothing to copy
    EXPECT_TRUE(store.getImageSelection().isNull());
    const QImage opened = patterned(64, 48, QImage::Format_ARGB32_Premultiplied);
    ASSERT_TRUE(store.addScan(opened));
    store.updateImageSelectionSimple();
    // QImage compares contents here, so a separate copy with the same pixels counts as equal.
    EXPECT_EQ(store.getImageSelection(), opened);
}

} // namespace
