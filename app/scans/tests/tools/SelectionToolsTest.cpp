/*
 * Exercises the selection rectangle of the edit scene with its handles, frame, rotation arrow,
 * grid and rubber band, and its effect on the scan's preview item. Most tests place a
 * SelectionItem over the scan at scale 1 and then call it directly or drag with the mouse in scene
 * coordinates. Handles and rubber bands change selectionRect(), a frame drag changes pos(), and
 * turning changes the transform of the preview item, which the store has to follow.
 */
#include "EditSceneHarness.h"

#include "scans/tools/ImageOverlay.h"
#include "scans/tools/RotationArrow.h"
#include "scans/tools/RotationGrid.h"
#include "scans/tools/SelectionFrame.h"
#include "scans/tools/SelectionHandle.h"
#include "scans/tools/SelectionItem.h"

#include <QKeyEvent>
#include <QPixmap>

#include <vector>

namespace {

// Escape goes to the selection first, as in the edit scene.
class EscapeScene : public QGraphicsScene {
public:
    // Set by the test once the selection exists; while it is null, Escape is ignored.
    SelectionItem* selection = nullptr;
    // One entry for each Escape, holding what handleKeyPress() returned: true when there was a
    // rubber band to drop.
    std::vector<bool> answers;

protected:
    // The base class is not called, so no key reaches the scene's items by the usual way and the
    // answers come from this call alone.
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Escape && selection)
            answers.push_back(selection->handleKeyPress(event));
    }
};

class SelectionToolsTest : public EditSceneHarness {
protected:
    void SetUp() override
    {
        EditSceneHarness::SetUp();
        QImage scan(400, 300, QImage::Format_ARGB32);
        scan.fill(QColor(30, 120, 200));
        loadScan(scan);
    }

    // The selection (100, 100, 200, 100) on the scan, handles stopping at 500.
    SelectionItem* makeSelection(QGraphicsScene* scene)
    {
        // Needs m_preview, so a scene with a preview item has to be built first. The callback
        // counts finished rubber bands in the fixture, which lets a test tell a new selection from
        // a changed one.
        auto* selection = new SelectionItem(
            QRectF(100, 100, 200, 100), m_preview, [this] { ++m_newSelections; }, nullptr, scene);
        selection->setHandleLimit(500);
        return selection;
    }

    int m_newSelections = 0;
};

TEST_F(SelectionToolsTest, PartsSitOnTheSelectionRectangle)
{
    QGraphicsScene* scene = makeScene();
    SelectionItem* selection = makeSelection(scene);
    selection->setSelectionRect(QRectF(0, 0, 200, 100));
    // Clockwise from the top-left corner, with corners and edge middles taking turns.
    const std::vector<QPointF> expected
        = {{0, 0}, {100, 0}, {200, 0}, {200, 50}, {200, 100}, {100, 100}, {0, 100}, {0, 50}};
    ASSERT_EQ(selection->handles().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(selection->handles()[i]->pos(), expected[i]) << "handle " << i;
    EXPECT_EQ(selection->arrow()->pos(), QPointF(100, 0));
    EXPECT_EQ(selection->frame()->rect(), QRectF(0, 0, 200, 100));
    EXPECT_EQ(selection->overlay()->rect(), QRectF(0, 0, 200, 100));
    EXPECT_EQ(selection->grid()->scene(), scene);
    // Without a parent the grid does not follow the selection when that is moved.
    EXPECT_EQ(selection->grid()->parentItem(), nullptr);
    EXPECT_FALSE(selection->grid()->isVisible());
}

TEST_F(SelectionToolsTest, ArrowShrinksWithNarrowSelections)
{
    QGraphicsScene* scene = makeScene();
    auto* selection = new SelectionItem(
        QRectF(0, 0, 600, 100), m_preview, [] {}, nullptr, scene);
    EXPECT_EQ(selection->arrow()->scale(), 2.0) << "wide selections keep the arrow at twice its size";
    // From 250 up to 499 the scale is the width divided by 250: 300 gives 1.2 and 499 gives 1.996.
    // Narrower selections stay at 1. At 600 the arrow keeps the scale it had, so the last row
    // expects the 1.996 left by the row before it and the order of the rows matters.
    const struct {
        double width;
        double scale;
    } cases[] = {{200, 1.0}, {250, 1.0}, {300, 1.2}, {499, 1.996}, {600, 1.996}};
    for (const auto& c : cases) {
        selection->setSelectionRect(QRectF(0, 0, c.width, 100));
        EXPECT_NEAR(selection->arrow()->scale(), c.scale, 1e-5) << "width " << c.width;
    }
}

TEST_F(SelectionToolsTest, MouseChangesTheSelection)
{
    // The rectangle is in the selection's own coordinates and pos is the item's offset in the
    // scene. A frame drag therefore leaves rect alone and shows up in pos only.
    struct Case {
        const char* what;
        QPointF from, to;
        Qt::MouseButton button;
        QRectF rect;
        QPointF pos;
        int newSelections;
        QPointF viewShift;
    };
    const QRectF start(100, 100, 200, 100);
    // The start covers x 100 to 300 and y 100 to 200. A handle cannot cross the opposite edge: the
    // top-left one pulled to x = 350 stops at 299 and leaves a width of 1. The limit of 500 caps
    // the right edge, so the width ends at 500 - 100 = 400. A band drawn backwards is normalised
    // to (400, 350, 200, 50), and one of 4 by 25 is dropped without a callback.
    const Case cases[] = {
        {"top-left handle past the opposite corner", {100, 100}, {350, 130}, Qt::LeftButton,
            {299, 130, 1, 70}, {}, 0, {}},
        {"right handle left past the left edge", {300, 150}, {0, 150}, Qt::LeftButton, {100, 100, 1, 100}, {},
            0, {}},
        {"right handle left by 150", {300, 150}, {150, 150}, Qt::LeftButton, {100, 100, 50, 100}, {}, 0, {}},
        {"right handle stops at the tool panel", {300, 150}, {700, 150}, Qt::LeftButton, {100, 100, 400, 100},
            {}, 0, {}},
        {"bottom handle down", {200, 200}, {200, 250}, Qt::LeftButton, {100, 100, 200, 150}, {}, 0, {}},
        {"bottom-left handle up past the top edge", {100, 200}, {120, 20}, Qt::LeftButton, {120, 100, 180, 1},
            {}, 0, {}},
        {"frame drag moves the selection", {150, 100}, {180, 140}, Qt::LeftButton, start, {30, 40}, 0, {}},
        {"rubber band from bottom-right to top-left", {600, 400}, {400, 350}, Qt::LeftButton,
            {400, 350, 200, 50}, {}, 1, {}},
        {"rubber band too small", {600, 400}, {596, 375}, Qt::LeftButton, start, {}, 0, {}},
        {"right drag moves view and selection", {500, 400}, {515, 395}, Qt::RightButton, start, {15, -5}, 0,
            {15, -5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The store outlives a row, and a right drag moves its transform. The reset has to come
        // before makeScene(), which copies that transform to the preview item; otherwise the rows
        // would depend on their order.
        store().revertTransform();
        QGraphicsScene* scene = makeScene();
        SelectionItem* selection = makeSelection(scene);
        showScene(scene);
        m_newSelections = 0;
        const QTransform before = m_preview->transform();

        m_mouse.drag(c.from, c.to, c.button);

        EXPECT_EQ(selection->selectionRect(), c.rect);
        EXPECT_EQ(selection->pos(), c.pos);
        EXPECT_EQ(m_newSelections, c.newSelections);
        // Mapping the origin before and after the drag gives the distance by which the view moved.
        const QPointF shift = m_preview->transform().map(QPointF(0, 0)) - before.map(QPointF(0, 0));
        EXPECT_NEAR(shift.x(), c.viewShift.x(), 1e-9);
        EXPECT_NEAR(shift.y(), c.viewShift.y(), 1e-9);
        // The store keeps a transform of its own, which must not lag behind the item the user
        // sees.
        EXPECT_EQ(store().getPreviewTransform(), m_preview->transform());
        EXPECT_EQ(selection->overlay()->rubberBand(), nullptr);
        // Override cursors are stacked for the whole application, so one left behind by a drag
        // would stay on screen everywhere.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}

TEST_F(SelectionToolsTest, EscapeDropsOnlyTheRubberBandAndLeavesNoGrab)
{
    // Built by hand instead of with makeScene(), because the scene must be an EscapeScene. Nothing
    // is erased here, so the preview item gets no mask.
    m_scene = std::make_unique<EscapeScene>();
    auto* scene = static_cast<EscapeScene*>(m_scene.get());
    m_preview = new Ui::ImagePreviewItem();
    scene->addItem(m_preview);
    SelectionItem* selection = makeSelection(scene);
    scene->selection = selection;
    showScene(scene);

    m_mouse.press({600, 400});
    m_mouse.moveTo({450, 300});
    ASSERT_NE(selection->overlay()->rubberBand(), nullptr);
    // The key arrives while the button is still down. The release that follows must not turn the
    // dropped band into a selection.
    QTest::keyClick(m_view.get(), Qt::Key_Escape);
    m_mouse.release({450, 300});
    EXPECT_EQ(selection->overlay()->rubberBand(), nullptr);
    EXPECT_EQ(selection->selectionRect(), QRectF(100, 100, 200, 100));
    EXPECT_EQ(m_newSelections, 0);
    EXPECT_EQ(scene->mouseGrabberItem(), nullptr);

    QTest::keyClick(m_view.get(), Qt::Key_Escape);
    // The second Escape finds no band and is answered with false, which leaves the key to the
    // scene.
    EXPECT_EQ(scene->answers, (std::vector<bool>{true, false}));

    // No grab is left behind: a handle answers at once.
    m_mouse.drag({200, 200}, {200, 220});
    EXPECT_EQ(selection->selectionRect(), QRectF(100, 100, 200, 120));
}

TEST_F(SelectionToolsTest, QuarterTurnSwapsTheSidesAndTurnsTheView)
{
    QGraphicsScene* scene = makeScene();
    SelectionItem* selection = makeSelection(scene);
    selection->rotate(90);
    // The centre (200, 150) stays put while the sides change places: a width of 100 starts at 200
    // - 50 = 150 and a height of 200 at 150 - 100 = 50.
    EXPECT_EQ(selection->selectionRect(), QRectF(150, 50, 100, 200));
    EXPECT_NEAR(turnOf(m_preview->transform()), 90.0, 1e-9);
    // The scan turns about the selection's centre, so the scan point there has to map onto itself.
    const QPointF pivot = m_preview->transform().map(QPointF(200, 150));
    EXPECT_NEAR(pivot.x(), 200, 1e-9);
    EXPECT_NEAR(pivot.y(), 150, 1e-9);
    EXPECT_FALSE(selection->grid()->isVisible());
    EXPECT_FALSE(selection->arrow()->pivotMarker()->isVisible());

    selection->rotate(-90);
    EXPECT_EQ(selection->selectionRect(), QRectF(100, 100, 200, 100));
    EXPECT_NEAR(turnOf(m_preview->transform()), 0.0, 1e-9);
}

TEST_F(SelectionToolsTest, QuarterCircleArrowDragTurnsTheScanBy90Degrees)
{
    QGraphicsScene* scene = makeScene();
    SelectionItem* selection = makeSelection(scene);
    showScene(scene);
    // Arrow above the top edge's middle (200, 100); the pivot is the
    // selection's centre (200, 150), 80 below the press point.
    const QPointF pivot(200, 150);
    m_mouse.press({200, 70});
    EXPECT_TRUE(selection->grid()->isVisible());
    EXPECT_TRUE(selection->arrow()->pivotMarker()->isVisible());
    const int steps = 6;
    for (int i = 1; i <= steps; ++i) {
        // Walks a circle of radius 80 around the pivot in steps of 15 degrees, starting straight
        // above it. As y grows downwards, this runs clockwise: i = 3 gives about (256.6, 93.4) and
        // i = 6 gives (280, 150), the point of release.
        const double t = M_PI / 2 * i / steps;
        m_mouse.moveTo(pivot + QPointF(80 * std::sin(t), -80 * std::cos(t)));
    }
    m_mouse.release({280, 150});

    // Points on the way are rounded to whole pixels, but the first and last are exact. A result
    // this close to 90 shows that the roundings do not add up over the drag.
    EXPECT_NEAR(turnOf(m_preview->transform()), 90.0, 1e-3) << "clockwise on the screen";
    const QPointF turnedPivot = m_preview->transform().map(pivot);
    EXPECT_NEAR(turnedPivot.x(), pivot.x(), 1e-3);
    EXPECT_NEAR(turnedPivot.y(), pivot.y(), 1e-3);
    // Unlike rotate(90), a drag on the arrow leaves the sides of the selection as they are.
    EXPECT_EQ(selection->selectionRect(), QRectF(100, 100, 200, 100)) << "the selection does not turn";
    EXPECT_FALSE(selection->grid()->isVisible());
    EXPECT_FALSE(selection->arrow()->guideLine()->isVisible());
}

TEST_F(SelectionToolsTest, GridCellsAreCloseTo42Units)
{
    QGraphicsScene scene(0, 0, 800, 600);
    RotationGrid grid(nullptr, &scene);
    // 600 / 42 rounds to 14 rows, 800 * 14 / 600 to 19 columns.
    int horizontal = 0, vertical = 0;
    for (QGraphicsItem* child : grid.childItems()) {
        const QLineF line = static_cast<QGraphicsLineItem*>(child)->line();
        if (line.dy() == 0) {
            ++horizontal;
            // Lines run 10 units past the scene on both ends, so x goes from -10 to 800 + 10.
            EXPECT_EQ(line.x1(), -10);
            EXPECT_EQ(line.x2(), 810);
        } else {
            ++vertical;
            EXPECT_EQ(line.y1(), -10);
            EXPECT_EQ(line.y2(), 610);
        }
    }
    // Only the lines between cells are drawn, not the outer border: 14 rows need 13 lines and 19
    // columns need 18.
    EXPECT_EQ(horizontal, 13);
    EXPECT_EQ(vertical, 18);
}

TEST(EditPictures, CursorsAndArrowLoad)
{
    // Declared before the selection, so it is destroyed after it. The other way round, the scene
    // would delete an item that lives on the stack.
    QGraphicsScene scene;
    SelectionItem selection(
        QRectF(0, 0, 100, 100), nullptr, [] {}, nullptr, &scene);
    EXPECT_GT(selection.arrow()->boundingRect().width(), 0);
    // A missing resource gives a null pixmap without an error, so a wrong path would otherwise
    // show only as an absent picture or cursor.
    for (const char* name : {":/images/pebble_cam_scale_mv.cur", ":/images/pebble_cam_scale_h.cur",
             ":/images/selectionArrowSlim.png", ":/images/edit_bkg.png"})
        EXPECT_FALSE(QPixmap(QString::fromLatin1(name)).isNull()) << name;
}

} // namespace
