/*
 * Exercises the edit mode the way a user does, with mouse, wheel and keys sent to a real view, and
 * then reads the result from the scan store. The usual path is loadScan, show, some edits and a
 * closing action, whose reasons the harness collects in m_closes. Scans are made of coloured
 * blocks, so the place a result pixel came from can be recognised by its colour. Helpers convert
 * between scan pixels and scene coordinates through the preview item, which must therefore still
 * be in place when they are called. Time comes from the harness clock m_now and moves just when a
 * test sets it.
 */
#include "EditModeHarness.h"

#include "scans/tools/EraserItem.h"
#include "viewer/QuitProbe.h"

#include "testsupport/TestOutput.h"
#include "veneer/ConfigUi.h"

#include <QApplication>
#include <QLabel>
#include <QLineF>
#include <QSlider>
#include <QToolButton>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

const int kBlock = 25;

// Colour blocks of 25 by 25, so a crop that falls between pixels still has
// whole blocks to check.
QColor blockColour(int x, int y)
{
    // Red tells the column and green the row, so blocks of a 300 by 200 scan all differ. Pixel
    // (90, 80) lies in block (3, 3) and gets (85, 90, 130); the last block, (11, 7), gets (205,
    // 170, 190), still within a byte.
    const int bx = x / kBlock, by = y / kBlock;
    return QColor(40 + 15 * bx, 30 + 20 * by, 100 + 5 * (bx + by));
}

QImage blocks(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, blockColour(x, y).rgba());
    return image;
}

// Far enough from a block edge that resampling cannot mix blocks.
bool insideBlock(const QPointF& p)
{
    // More than 2 pixels must separate the point from each block edge: x = 27.5 is 2.5 into its
    // block and passes, while 26.5 and 48 do not.
    const double fx = std::fmod(p.x(), kBlock), fy = std::fmod(p.y(), kBlock);
    return p.x() >= 0 && p.y() >= 0 && fx > 2 && fx < kBlock - 2 && fy > 2 && fy < kBlock - 2;
}

double distanceToSegment(const QPointF& p, const QPointF& a, const QPointF& b)
{
    // Projects p on the line through a and b and clamps the foot to the segment. For (0, 0) to
    // (10, 0) and p = (13, 4), t is 1.3, clamped to 1, and the distance is 5. The ends must
    // differ, or the division is by zero.
    const QPointF d = b - a;
    const double t = std::clamp(QPointF::dotProduct(p - a, d) / QPointF::dotProduct(d, d), 0.0, 1.0);
    return QLineF(p, a + d * t).length();
}

bool near(QRgb actual, const QColor& expected, int tolerance = 1)
{
    // Colour channels may be off by the tolerance through rounding, but alpha must match exactly.
    return std::abs(qRed(actual) - expected.red()) <= tolerance
        && std::abs(qGreen(actual) - expected.green()) <= tolerance
        && std::abs(qBlue(actual) - expected.blue()) <= tolerance && qAlpha(actual) == expected.alpha();
}

class EditModeTest : public EditModeHarness {
protected:
    // Draws a new selection over the scan rectangle, from its bottom-right
    // corner to its top-left, as a user does with the rubber band.
    void drawSelection(const QRectF& scanRect)
    {
        // QRectF's bottomRight is x + width and y + height, without the one-pixel offset QRect
        // has, so the band spans the rectangle's full size.
        const QPointF from = m_mode->previewItem()->mapToScene(scanRect.bottomRight());
        const QPointF to = m_mode->previewItem()->mapToScene(scanRect.topLeft());
        m_mouse.drag(from, to);
    }
    // For a selection parallel to the scan's edges, quarter turns included, this bounding
    // rectangle is the selection itself.
    QRectF selectionInScan() const { return m_mode->selectionPolygon().boundingRect(); }
    QPointF selectionCentre() const
    {
        // The selection's rectangle is in its item's own coordinates and has to be mapped before
        // the mouse can use it.
        Ui::EditMode& mode = *m_mode;
        return mode.selectionItem()->mapToScene(mode.selectionItem()->selectionRect().center());
    }
};

TEST_F(EditModeTest, CropTurnColourAndEraseGiveThePredictedImage)
{
    const QImage scan = blocks(300, 200);
    loadScan(scan);
    show();

    drawSelection(QRectF(40, 30, 200, 140));
    // Read back instead of assuming the rectangle asked for, because the drag lands on whole view
    // pixels. The expected pixels below are computed from this real crop.
    const QRectF R = selectionInScan(); // the crop in scan pixels, upright
    EXPECT_NEAR(R.width(), 200, 1);
    EXPECT_NEAR(R.height(), 140, 1);

    click(m_mode->rotateButton(true));

    QSlider* brightness = m_mode->slider(Ui::EditMode::Sliders_Brightness);
    const QPointF handle = onPanel(brightness);
    m_mouse.drag(handle, handle + QPointF(40, 0));
    // How far 40 pixels move the value depends on the slider's width, so the value is read back.
    // The assertion makes sure the drag had an effect at all.
    const int b = brightness->value();
    ASSERT_GT(b, 0);

    click(m_mode->eraserButton());
    ASSERT_TRUE(m_mode->eraserItem()->isVisible());
    // Taken after the turn, which moves the selection in the scene.
    const QPointF c = selectionCentre();
    const QPointF strokeFrom = c - QPointF(60, 0), strokeTo = c + QPointF(60, 0);
    m_mouse.moveTo(strokeFrom);
    m_mouse.drag(strokeFrom, strokeTo);
    // Converted before accepting, while the preview still has the transform under which the stroke
    // was drawn.
    const QPointF scanFrom = scanPoint(strokeFrom), scanTo = scanPoint(strokeTo);
    // The determinant is the area factor of the display, so its root is the length factor and does
    // not change with rotation. At a zoom of 2, a stroke 50 wide in the scene covers 25 scan
    // pixels.
    const double strokeWidth = 50 / std::sqrt(m_mode->previewItem()->transform().determinant());

    click(m_mode->acceptButton());
    ASSERT_EQ(m_closes, std::vector<Ui::BaseMode::ECloseReason>{Ui::BaseMode::ECloseReason_Accept});
    EXPECT_EQ(m_previewReleasedFirst, std::vector<bool>{true});

    // A quarter turn clockwise: the crop's height across, its width down;
    // output (u, v) shows the scan at (R.x + v, R.bottom - u).
    const QImage result = store().getImageSelection();
    EXPECT_NEAR(result.width(), R.height(), 1);
    EXPECT_NEAR(result.height(), R.width(), 1);
    int checked = 0, erased = 0;
    // Two pixels are left out along each border, where a crop falling between pixels may be
    // blended. Steps of 3 keep the number of samples moderate.
    for (int v = 2; v < result.height() - 2; v += 3) {
        for (int u = 2; u < result.width() - 2; u += 3) {
            // The halves address pixel centres. With the crop at (40, 30), 200 by 140, output (0,
            // 0) shows scan point (40.5, 169.5), the bottom-left of the crop.
            const QPointF s(R.x() + v + 0.5, R.bottom() - u - 0.5);
            const double d = distanceToSegment(s, scanFrom, scanTo);
            const QRgb pixel = result.pixel(u, v);
            // Pixels within 2 of the stroke's edge fall in neither branch, because smoothing makes
            // their colour unpredictable.
            if (d < strokeWidth / 2 - 2) {
                ++erased;
                EXPECT_TRUE(near(pixel, Qt::white)) << "erased at " << u << "," << v;
            } else if (d > strokeWidth / 2 + 2 && insideBlock(s)) {
                ++checked;
                const QColor k = blockColour(int(s.x()), int(s.y()));
                // Brightness adds the same amount to each channel and stops at 255.
                const QColor expected(
                    std::min(255, k.red() + b), std::min(255, k.green() + b), std::min(255, k.blue() + b));
                ASSERT_TRUE(near(pixel, expected)) << "at " << u << "," << v << " from scan " << s.x() << ","
                                                   << s.y() << ": " << QColor(pixel).name().toStdString();
            }
        }
    }
    // Guards against a wrong mapping that leaves both branches nearly unused and lets the loop
    // pass without checking anything.
    EXPECT_GT(checked, 100);
    EXPECT_GT(erased, 10);
    result.save(QString::fromStdString(
        (testsupport::testOutputFolder("EditMode") / "accepted-selection.png").string()));
}

TEST_F(EditModeTest, PictureOfTheEditMode)
{
    loadScan(blocks(300, 200));
    show();
    drawSelection(QRectF(30, 20, 220, 150));
    click(m_mode->colorButton(Ui::EditMode::BackgroundColor_Transparent));
    click(m_mode->eraserButton());
    m_mouse.moveTo(m_mode->previewItem()->mapToScene(QPointF(150, 100)));
    const QImage picture = m_view->grab().toImage();
    // The picture is saved for looking at; the test itself just asks that grabbing it works.
    EXPECT_FALSE(picture.isNull());
    picture.save(
        QString::fromStdString((testsupport::testOutputFolder("EditMode") / "edit-mode.png").string()));
}

TEST_F(EditModeTest, CopyShortcutWaitsOutTheGuardTimeAfterANewSelection)
{
    loadScan(blocks(300, 200));
    show();
    // Set before the drag, so the new selection is stamped with 5000. A copy 999 later is ignored,
    // and one 1000 later goes through.
    m_now = 5000;
    drawSelection(QRectF(40, 40, 100, 80));

    m_now = 5999;
    key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(m_closes.empty()) << "inside the guard time";

    m_now = 6000;
    key(Qt::Key_C, Qt::ControlModifier);
    ASSERT_EQ(m_closes, std::vector<Ui::BaseMode::ECloseReason>{Ui::BaseMode::ECloseReason_Copy});
    const QImage result = store().getImageSelection();
    EXPECT_NEAR(result.width(), 100, 1);
    EXPECT_NEAR(result.height(), 80, 1);
    // The crop starts at (40, 40), so its middle (50, 40) is scan pixel (90, 80). That is 15 and 5
    // pixels into its block, so an offset of one pixel does no harm.
    EXPECT_TRUE(near(result.pixel(result.width() / 2, result.height() / 2), blockColour(90, 80)));
}

TEST_F(EditModeTest, KeysCloseCancelOrCopyAsTheirModifiersSay)
{
    // An empty list of closes means the key must be ignored. The cases run in order on one mode
    // and one scan.
    const struct {
        const char* what;
        bool alternativeKeys;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        std::vector<Ui::BaseMode::ECloseReason> closes;
    } cases[] = {
        {"Return accepts", false, Qt::Key_Return, {}, {Ui::BaseMode::ECloseReason_Accept}},
        {"Enter of the keypad is not Return", false, Qt::Key_Enter, Qt::KeypadModifier, {}},
        {"Escape cancels", false, Qt::Key_Escape, {}, {Ui::BaseMode::ECloseReason_Cancel}},
        {"Command+C copies", false, Qt::Key_C, Qt::ControlModifier, {Ui::BaseMode::ECloseReason_Copy}},
        {"Command+Shift+C is not the copy key", false, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier,
            {}},
        {"alternative keys: Command+C does nothing", true, Qt::Key_C, Qt::ControlModifier, {}},
        {"alternative keys: Command+Shift+C copies", true, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier,
            {Ui::BaseMode::ECloseReason_Copy}},
    };
    loadScan(blocks(300, 200));
    show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        pb_utilities::ConfigUi().set(configUi::useAlternativeKeysForClipboard, c.alternativeKeys);
        // Starts a fresh edit after the previous case may have closed it, with the changed setting
        // already written. No selection is drawn here, so the guard time does not hold back the
        // copy keys although the clock stays at 0.
        m_mode->initPixmapItem();
        m_closes.clear();
        key(c.key, c.modifiers);
        EXPECT_EQ(m_closes, c.closes);
    }
    // Settings are shared by the whole process, so the default is put back for later tests.
    pb_utilities::ConfigUi().set(configUi::useAlternativeKeysForClipboard, false);
}

TEST_F(EditModeTest, CommandQQuitsOnlyWithExactlyControl)
{
    loadScan(blocks(300, 200));
    show();
    EXPECT_TRUE(asksTheApplicationToQuit([this] { key(Qt::Key_Q, Qt::ControlModifier); }));
    EXPECT_FALSE(
        asksTheApplicationToQuit([this] { key(Qt::Key_Q, Qt::ControlModifier | Qt::ShiftModifier); }));
    // Asking to quit is not a way of closing the edit, so no close reason is sent.
    EXPECT_TRUE(m_closes.empty());
}

TEST_F(EditModeTest, EscapeDropsTheRubberBandFirstThenCancels)
{
    loadScan(blocks(300, 200));
    show();
    const QPointF start = m_mode->previewItem()->mapToScene(QPointF(250, 150));
    m_mouse.press(start);
    m_mouse.moveTo(start - QPointF(100, 80));
    // Sent while the button is still down. The release that follows must neither finish the
    // dropped selection nor close the mode.
    key(Qt::Key_Escape);
    m_mouse.release(start - QPointF(100, 80));
    EXPECT_TRUE(m_closes.empty());
    // With no band left to drop, the same key now cancels.
    key(Qt::Key_Escape);
    EXPECT_EQ(m_closes, std::vector<Ui::BaseMode::ECloseReason>{Ui::BaseMode::ECloseReason_Cancel});
    EXPECT_FALSE(store().isScanAvailable()) << "the new scan was dropped";
}

TEST_F(EditModeTest, UpAndDownCycleTheFocusThroughTheColourSliders)
{
    loadScan(blocks(300, 200));
    show();
    using S = Ui::EditMode;
    QSlider* hue = m_mode->slider(S::Sliders_Hue);
    const int before = hue->value();
    // The slider rests at its middle, so the click lands on the handle and not on the groove,
    // which could change the value.
    click(hue);
    ASSERT_TRUE(hue->hasFocus());
    EXPECT_EQ(hue->value(), before) << "a click on the handle only focuses";
    // Entry i is the slider focused after key i, starting from hue. From top to bottom the order
    // is brightness, contrast, hue, saturation; Left in the middle of the sequence keeps the focus
    // on brightness.
    const S::Sliders order[] = {S::Sliders_Contrast, S::Sliders_Brightness, S::Sliders_Brightness,
        S::Sliders_Contrast, S::Sliders_Hue, S::Sliders_Saturation};
    const Qt::Key keys[] = {Qt::Key_Up, Qt::Key_Up, Qt::Key_Left, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down};
    for (size_t i = 0; i < std::size(keys); ++i) {
        key(keys[i]);
        EXPECT_TRUE(m_mode->slider(order[i])->hasFocus()) << "after key " << i;
    }
    EXPECT_EQ(m_mode->slider(S::Sliders_Brightness)->value(), -5) << "Left went to the focused slider";
}

TEST_F(EditModeTest, LettingGoOfASliderAppliesItsFinalValue)
{
    const QImage scan = blocks(300, 200);
    loadScan(scan);
    show();
    QSlider* hue = m_mode->slider(Ui::EditMode::Sliders_Hue);
    const QPointF handle = onPanel(hue);
    m_mouse.press(handle);
    m_mouse.moveTo(handle + QPointF(8, 0));
    // The button stays down, so the value has changed but the drag is not over.
    m_mouse.moveTo(handle + QPointF(16, 0));
    const int value = hue->value();
    ASSERT_GT(value, 0);
    // A longer drag would apply in between and spoil the check that the preview is still
    // unchanged.
    ASSERT_LE(value, 44) << "a drag within the apply threshold";
    EXPECT_EQ(store().getImagePreview().pixel(100, 100), scan.pixel(100, 100))
        << "not applied while dragging";
    m_mouse.release(handle + QPointF(16, 0));

    // The filter writes into an image prepared with the scan's size and format. Running the
    // store's own filter gives the exact colour to compare, with no tolerance needed for the
    // preview.
    QImage expected(scan.size(), scan.format());
    ColorSettings settings = ColorSettings::neutral();
    settings.hue = float(value);
    ScanManager::applyFilter(scan, expected, settings);
    EXPECT_EQ(store().getImagePreview().pixel(100, 100), expected.pixel(100, 100));

    key(Qt::Key_Return);
    const QImage result = store().getImageSelection();
    ASSERT_FALSE(result.isNull());
    EXPECT_NEAR(result.width(), 300, 1);
    // Pixel (112, 87) is 12 pixels into its block both ways, far from the edges, so a slight shift
    // of the crop cannot change its colour.
    EXPECT_TRUE(near(result.pixel(112, 87), expected.pixel(112, 87)))
        << "the saved result shows what the preview did";
}

TEST_F(EditModeTest, ADragAppliesEachTimeItMovesAnEighthOfTheRangeAway)
{
    const QImage scan = blocks(300, 200);
    loadScan(scan);
    show();
    QSlider* hue = m_mode->slider(Ui::EditMode::Sliders_Hue);
    const QPointF handle = onPanel(hue);
    // Filters the original scan anew with the given hue, so a preview that piled one filter on
    // another would not match.
    const auto previewShowsHue = [&](int value) {
        QImage expected(scan.size(), scan.format());
        ColorSettings settings = ColorSettings::neutral();
        settings.hue = float(value);
        ScanManager::applyFilter(scan, expected, settings);
        return store().getImagePreview().pixel(112, 87) == expected.pixel(112, 87);
    };
    m_mouse.press(handle);
    // Follows the rule alongside the mode: the value applied last, replaced when the slider gets
    // more than 44 beyond it. If 46 is applied first, the next comes at 91 or later. The drag goes
    // one way, so no absolute difference is needed.
    int applied = 0;
    for (int dx = 4; dx <= 120; dx += 4) {
        m_mouse.moveTo(handle + QPointF(dx, 0));
        if (hue->value() - applied > 44)
            applied = hue->value();
        // Checked after each move, so applying too early fails just as applying too late does.
        ASSERT_TRUE(previewShowsHue(applied)) << "hue " << hue->value() << " applied " << applied;
    }
    EXPECT_GT(applied, 44) << "the drag went past the threshold";
    m_mouse.release(handle + QPointF(120, 0));
    // The last stretch may be shorter than the threshold, so it takes the release to apply it.
    EXPECT_TRUE(previewShowsHue(hue->value()));
}

TEST_F(EditModeTest, AnEmptyStoreStillClosesWithoutHarm)
{
    // No scan was added, so the mode is prepared around an empty store.
    m_mode->setNewScan();
    m_mode->prepareForShow();
    show();
    click(m_mode->acceptButton());
    EXPECT_TRUE(store().getImageSelection().isNull());
    // Opens the edit again after the accept, so that Escape has something to cancel.
    m_mode->initPixmapItem();
    key(Qt::Key_Escape);
    EXPECT_EQ(m_closes,
        (std::vector<Ui::BaseMode::ECloseReason>{
            Ui::BaseMode::ECloseReason_Accept, Ui::BaseMode::ECloseReason_Cancel}));
}

TEST_F(EditModeTest, WheelZoomsAboutThePointerAndResizesTheEraserWithCommand)
{
    loadScan(blocks(300, 200));
    show();
    const QPolygonF selectionBefore = m_mode->selectionPolygon();
    // The root of the determinant is the zoom as a length factor.
    const double zoomBefore = std::sqrt(m_mode->previewItem()->transform().determinant());
    const auto wheel = [this](int delta, Qt::KeyboardModifiers modifiers) {
        // Worked out for each event, so the pointer is over the same scan point whatever the zoom
        // has become.
        const QPointF p = m_mode->previewItem()->mapToScene(QPointF(150, 100));
        const QPoint local = m_view->mapFromScene(p);
        QWheelEvent event(QPointF(local), QPointF(m_view->viewport()->mapToGlobal(local)), QPoint(),
            QPoint(0, delta), Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(m_view->viewport(), &event);
    };

    // A wheel notch is 120, so this is two notches: 1.05 * 1.05 = 1.1025. The single notch back
    // further down leaves 1.05.
    wheel(240, {});
    EXPECT_NEAR(std::sqrt(m_mode->previewItem()->transform().determinant()) / zoomBefore, 1.1025, 1e-5);
    const QPolygonF selectionAfter = m_mode->selectionPolygon();
    // The polygon is in scan pixels, so it stays equal just when selection and preview are zoomed
    // together.
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(selectionAfter[i].x(), selectionBefore[i].x(), 1e-6) << "the selection stays on the scan";
        EXPECT_NEAR(selectionAfter[i].y(), selectionBefore[i].y(), 1e-6);
    }
    wheel(-120, Qt::ControlModifier);
    EXPECT_NEAR(std::sqrt(m_mode->previewItem()->transform().determinant()) / zoomBefore, 1.05, 1e-5)
        << "with the eraser off Command+wheel zooms";

    click(m_mode->eraserButton());
    // The sizes fit a factor of 1.2 per notch, cut to a whole number and kept within 11 to 500: 11
    // * 1.2 = 13.2 gives 13, 50 / 1.2 = 41.7 gives 41, and 12 / 1.2 = 10 is raised to 11.
    const struct {
        int from, delta, to;
    } sizes[] = {{11, 120, 13}, {500, 120, 500}, {50, -120, 41}, {12, -120, 11}, {50, 120, 60}};
    for (const auto& s : sizes) {
        m_mode->eraserSlider()->setValue(s.from);
        wheel(s.delta, Qt::ControlModifier);
        EXPECT_EQ(m_mode->eraserSlider()->value(), s.to) << "from " << s.from;
        // Slider and eraser have to agree, or the next stroke would differ from the size shown.
        EXPECT_EQ(m_mode->eraserItem()->size(), s.to);
    }
}

TEST_F(EditModeTest, CancelRestoresTheAcceptedBackgroundAndSliders)
{
    loadScan(blocks(300, 200));
    show();
    click(m_mode->colorButton(Ui::EditMode::BackgroundColor_Black));
    key(Qt::Key_Right); // nothing focused: no slider moves
    // Accepting makes black the stored background, the state the later cancel has to return to.
    click(m_mode->acceptButton());
    EXPECT_EQ(store().getColorSettings().background, QColor(0, 0, 0));

    // Edit again on the same scan: it is not new, so cancel keeps it.
    m_mode->initPixmapItem();
    m_mode->prepareForShow();
    EXPECT_FALSE(m_mode->isNewScan());
    click(m_mode->colorButton(Ui::EditMode::BackgroundColor_Transparent));
    // The choice takes effect in the mode at once, so the cancel below really has something to
    // undo.
    EXPECT_EQ(m_mode->currentColorSettings().background, TRANSPARENT_BACKGROUND);
    click(m_mode->cancelButton());
    EXPECT_TRUE(store().isScanAvailable());
    EXPECT_EQ(m_mode->backgroundColor(), QColor(0, 0, 0));
    EXPECT_EQ(m_closes,
        (std::vector<Ui::BaseMode::ECloseReason>{
            Ui::BaseMode::ECloseReason_Accept, Ui::BaseMode::ECloseReason_Cancel}));

    // The viewer's quiet cancel sends nothing.
    m_mode->cancelClicked(false);
    // Still the accept and the cancel from above.
    EXPECT_EQ(m_closes.size(), 2u);
}

TEST_F(EditModeTest, UndoOfTheEraserBringsTheWholeScanBack)
{
    const QImage scan = blocks(300, 200);
    loadScan(scan);
    show();
    click(m_mode->eraserButton());
    const QPointF p = m_mode->previewItem()->mapToScene(QPointF(150, 100));
    m_mouse.moveTo(p);
    m_mouse.drag(p, p + QPointF(40, 0));
    // In the mask an erased pixel has alpha 0, and an untouched one is opaque white.
    ASSERT_EQ(qAlpha(store().getEraserMask()->pixel(150, 100)), 0);
    // Erasing with a modifier held draws nothing but moves the start point.
    m_mouse.press(p + QPointF(0, 200), Qt::LeftButton, Qt::ShiftModifier);
    m_mouse.release(p + QPointF(0, 200), Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(store().getEraserMask()->pixel(150, 170), 0xFFFFFFFFu);

    key(Qt::Key_Z, Qt::ControlModifier);
    // Fetched after the undo, so the checks see the mask as it is now.
    const QImage& mask = *store().getEraserMask();
    EXPECT_EQ(mask.pixel(150, 100), 0xFFFFFFFFu);
    EXPECT_EQ(mask.pixel(160, 100), 0xFFFFFFFFu);
    m_view->grab(); // the next paint rebuilds the preview
    // The original colour must return, not merely some opaque pixel.
    EXPECT_EQ(store().getImagePreview().pixel(150, 100), scan.pixel(150, 100));
}

TEST_F(EditModeTest, SmallSelectionsSelectTheWholePreview)
{
    loadScan(blocks(300, 200));
    const QRectF whole = m_mode->previewItem()->sceneBoundingRect();
    EXPECT_EQ(m_mode->selectionItem()->selectionRect(), whole) << "a new scan is selected whole";
    // Both sides must reach 50: 49.9 or 49 selects the whole preview, while exactly 50 by 50 is
    // kept. A negative width counts as too small. NaN compares false with any number, so a bare
    // "less than 50" test would let it through.
    const struct {
        QRectF given, expected;
    } cases[] = {{{10, 10, 49.9, 300}, whole}, {{10, 10, 300, 49}, whole},
        {{10, 10, 50, 50}, {10, 10, 50, 50}}, {{10, 10, -300, 200}, whole}, {{10, 10, qQNaN(), 200}, whole}};
    for (const auto& c : cases) {
        m_mode->setActiveSelection(c.given);
        EXPECT_EQ(m_mode->selectionItem()->selectionRect(), c.expected);
    }

    // The scanner's proposal comes in scan pixels.
    m_mode->setActiveSelectionVisualizer(QRectF(30, 20, 100, 60));
    const QRectF proposed = m_mode->selectionPolygon().boundingRect();
    EXPECT_NEAR(proposed.x(), 30, 1e-6);
    EXPECT_NEAR(proposed.y(), 20, 1e-6);
    EXPECT_NEAR(proposed.width(), 100, 1e-6);
    EXPECT_NEAR(proposed.height(), 60, 1e-6);

    // loadScan already announced this scan, and announcing it again without adding another clears
    // the new state.
    m_mode->setNewScan();
    EXPECT_FALSE(m_mode->isNewScan()) << "the same scan again";
}

TEST_F(EditModeTest, PanelStretchesToTallScenesAndShrinksToShortOnes)
{
    // The order matters for the last height: at 5 the panel must keep the scale that 500 left
    // behind.
    for (const double height : {1400.0, 500.0, 5.0}) {
        SCOPED_TRACE(height);
        const double scaleBefore = m_mode->toolBarProxy()->scale();
        m_mode->setSceneRect(0, 0, 1280, height);
        m_mode->updateToolBar();
        QGraphicsProxyWidget* proxy = m_mode->toolBarProxy();
        if (height < 10) {
            EXPECT_EQ(proxy->scale(), scaleBefore) << "left alone";
            continue;
        }
        const QRectF panel = proxy->sceneBoundingRect();
        EXPECT_NEAR(panel.right(), 1280, 1) << "docked at the right edge";
        EXPECT_NEAR(panel.height(), height, 2) << "as tall as the scene";
        // The panel is scaled down just when the scene is lower than the panel's minimum height;
        // otherwise the layout takes up the extra height.
        EXPECT_EQ(proxy->scale() < 1.0, height < m_mode->toolBar()->minimumSizeHint().height());
    }
}

TEST(EditModeFont, ButtonFontShrinksUntilTheWordsFit)
{
    QFont big;
    big.setPixelSize(24);
    // Measured at run time because the width of the text depends on the fonts installed.
    const int okWidth
        = QFontMetrics(big).boundingRect(QRect(-42, -42, 420, 420), Qt::AlignCenter, "OK").width();
    EXPECT_EQ(Ui::EditMode::fitFont({"OK", "Cancel"}, 1).pixelSize(), 16) << "nothing fits";
    // "OK" fits at the full 24 but "Cancel" does not, and the search ends at 17, one above the
    // size returned when no word fits.
    EXPECT_EQ(Ui::EditMode::fitFont({"OK", "Cancel"}, okWidth + 1).pixelSize(), 17) << "one word too wide";
    EXPECT_EQ(Ui::EditMode::fitFont({"OK", "Cancel"}, 1000).pixelSize(), 24) << "both fit";
}

} // namespace
