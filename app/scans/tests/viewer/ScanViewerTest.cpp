/*
 * Tests how ScanViewer registers modes, switches between them and places its window. RecordingMode
 * objects share a journal from which the tests read the order of calls, for instance cancel, then
 * hide, then show. The viewer begins with an idle mode of its own, so a first switch starts from
 * EMode_Default. The geometry tests replace the real screens with made-up layouts, handed over
 * through ViewerScreens.
 */
#include "scans/viewer/ScanViewer.h"

#include "RecordingMode.h"
#include "testsupport/RecordingAppender.h"

#include "services/usage/UtilizationLogger.h"
#include "testsupport/Windows.h"

#include <QOpenGLWidget>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

using Ui::EMode;

namespace {

using Journal = std::vector<std::string>;

bool contains(const Journal& journal, const std::string& entry)
{
    return std::find(journal.begin(), journal.end(), entry) != journal.end();
}

// Position of an entry in the journal; the journal's size when absent.
size_t where(const Journal& journal, const std::string& entry)
{
    // In an EXPECT_LT a missing first entry makes the check fail, because no position is greater
    // than the journal's size.
    return size_t(std::find(journal.begin(), journal.end(), entry) - journal.begin());
}

class ScanViewerTest : public ::testing::Test {
protected:
    // A failed assertion in here ends only this helper, not the test that called it.
    void showViewer()
    {
        viewer.resize(640, 480);
        viewer.show();
        ASSERT_TRUE(testsupport::windowExposed(&viewer));
    }

    // Declared before the viewer and so destroyed after it: the recording modes are the viewer's
    // children and refer to the journal until they are deleted.
    Journal journal;
    Ui::ScanViewer viewer;
};

} // namespace

TEST_F(ScanViewerTest, TheIdleModeIsCurrentFromTheStartAndLaterModesDoNotTakeOver)
{
    Ui::BaseMode* idle = viewer.currentMode();
    ASSERT_NE(idle, nullptr);
    EXPECT_EQ(viewer.currentLabel(), EMode::EMode_Default);
    EXPECT_EQ(idle->viewer(), &viewer);
    EXPECT_EQ(idle->parent(), &viewer);
    EXPECT_EQ(viewer.scene(), idle);
    EXPECT_EQ(viewer.installedRenderingMode(), Ui::Software);
    // Software rendering means a plain widget as the viewport, not an OpenGL one.
    EXPECT_EQ(qobject_cast<QOpenGLWidget*>(viewer.viewport()), nullptr);

    auto* edit = new RecordingMode(EMode::EMode_Edit, journal);
    viewer.addMode(edit);
    EXPECT_EQ(viewer.currentMode(), idle);
    EXPECT_EQ(viewer.findMode(EMode::EMode_Edit), edit);
    EXPECT_EQ(edit->viewer(), &viewer);
    EXPECT_TRUE(journal.empty()) << "a mode registered later is not shown";
}

TEST_F(ScanViewerTest, KeepsTheViewportWhenTheNextModeWantsTheSameViewAndReplacesItOtherwise)
{
    // Only a different rendering mode brings a new viewport widget. Other cache or update settings
    // are applied to the existing one, but the mode is asked to prepare the viewport in that case
    // too. When the settings equal those in use, neither happens.
    const struct {
        const char* what;
        int rendering;
        int cache;
        int update;
        bool newViewport;
        bool prepares;
    } cases[] = {
        {"the idle mode's settings", Ui::Software, QGraphicsView::CacheNone,
            QGraphicsView::MinimalViewportUpdate, false, false},
        {"other view modes", Ui::Software, QGraphicsView::CacheBackground, QGraphicsView::SmartViewportUpdate,
            false, true},
        {"an OpenGL viewport", Ui::Hardware, QGraphicsView::CacheNone, QGraphicsView::FullViewportUpdate,
            true, true},
        {"no known viewport", 7, QGraphicsView::CacheNone, QGraphicsView::MinimalViewportUpdate, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Hides the fixture's member of the same name, as does the viewer below, so a row starts
        // in the idle mode with an empty journal.
        Journal journal;
        Ui::ScanViewer viewer;
        // Has to be listening before setMode(), whose messages are checked below.
        testsupport::RecordedLogger log("Ui.ScanViewer");
        auto* mode = new RecordingMode(EMode::EMode_Edit, journal, c.rendering, c.cache, c.update);
        viewer.addMode(mode);
        QWidget* before = viewer.viewport();
        viewer.setMode(EMode::EMode_Edit, false);
        EXPECT_EQ(viewer.viewport() != before, c.newViewport);
        EXPECT_EQ(contains(journal, "EditMode.prepareViewport"), c.prepares);
        EXPECT_EQ(viewer.scene(), mode) << "the switch goes on whatever the viewport";
        if (c.rendering == Ui::Hardware) {
            EXPECT_NE(qobject_cast<QOpenGLWidget*>(viewer.viewport()), nullptr);
            // The numbers are the values of the rendering modes: 2 for Software, which was in use,
            // and 1 for Hardware.
            EXPECT_TRUE(log.hasLine(log4cplus::INFO_LOG_LEVEL, "Rendering modes: current = 2 ==> new = 1"));
        }
        if (c.rendering == 7) {
            // Rendering mode 7 fits no viewport. The failure is logged and the old viewport,
            // rendering mode and cache mode stay, but the scene is switched and prepareViewport()
            // is called all the same.
            EXPECT_TRUE(log.hasLine(log4cplus::ERROR_LOG_LEVEL, "Failed to init new viewport."));
            EXPECT_EQ(viewer.installedRenderingMode(), Ui::Software);
            EXPECT_EQ(viewer.cacheMode(), QGraphicsView::CacheNone) << "the old view modes stay";
        } else {
            EXPECT_EQ(viewer.installedRenderingMode(), c.rendering);
            EXPECT_EQ(int(viewer.cacheMode()), c.cache);
            EXPECT_EQ(int(viewer.viewportUpdateMode()), c.update);
        }
    }
}

TEST_F(ScanViewerTest, ANewScanAbandonsAVisibleEditBeforeTheEditIsHidden)
{
    // Two things must come together for a cancel: the mode being left is the edit or the passport
    // view, and the window is visible. The idle mode has nothing to abandon.
    const struct {
        EMode from;
        bool visible;
        bool cancels;
    } cases[] = {
        {EMode::EMode_Edit, true, true},
        {EMode::EMode_Edit, false, false},
        {EMode::EMode_PassportView, true, true},
        {EMode::EMode_PassportView, false, false},
        {EMode::EMode_Default, true, false},
    };
    // Static, and so on for the whole process until it is switched off after the loop. The usage
    // messages are counted while it is on.
    Logging::Secret::setMeasurementEnabled(true);
    for (const auto& c : cases) {
        const std::string from = Ui::modeName(c.from).toStdString();
        SCOPED_TRACE(from + (c.visible ? ", visible" : ", hidden"));
        Journal journal;
        Ui::ScanViewer viewer;
        viewer.addMode(new RecordingMode(EMode::EMode_Edit, journal));
        viewer.addMode(new RecordingMode(EMode::EMode_PassportView, journal));
        viewer.addMode(new RecordingMode(EMode::EMode_Scan, journal));
        viewer.setMode(c.from, false);
        if (c.visible) {
            viewer.resize(640, 480);
            viewer.show();
            ASSERT_TRUE(testsupport::windowExposed(&viewer));
        }
        // Drops what the switch to the starting mode wrote. The usage recorder is created after
        // that switch for the same reason, otherwise its "Set mode" message would be recorded as
        // well.
        journal.clear();
        testsupport::RecordedLogger usage("Utilization");
        viewer.setMode(EMode::EMode_Scan, false);

        EXPECT_EQ(contains(journal, from + ".cancelClicked(false)"), c.cancels);
        // The passport view is cancelled too, but only leaving the edit mode is reported as a
        // cancel for a new scan.
        EXPECT_EQ(usage.count("Cancel to start new Scan"), c.cancels && c.from == EMode::EMode_Edit ? 1 : 0);
        EXPECT_EQ(usage.count("Set mode \"ScanMode\""), 1);
        if (c.cancels) {
            // The mode has to give up its edit while it is still shown; prepareForHide() comes
            // afterwards.
            EXPECT_LT(
                where(journal, from + ".cancelClicked(false)"), where(journal, from + ".prepareForHide"))
                << "cancel first";
        }
        // The idle mode is the viewer's own and not a RecordingMode, so it leaves no entries to
        // compare.
        if (c.from != EMode::EMode_Default) {
            EXPECT_LT(where(journal, from + ".prepareForHide"), where(journal, "ScanMode.prepareForShow"));
        }
        EXPECT_EQ(contains(journal, "ScanMode.resetView 640x480"), c.visible)
            << "the scene gets the view's size only while the window is up";
        EXPECT_EQ(viewer.currentLabel(), EMode::EMode_Scan);
    }
    Logging::Secret::setMeasurementEnabled(false);
}

TEST_F(ScanViewerTest, SwitchingToTheCurrentModeShowsItAgainWithoutHidingIt)
{
    viewer.addMode(new RecordingMode(EMode::EMode_Edit, journal));
    viewer.setMode(EMode::EMode_Edit, false);
    journal.clear();
    viewer.setMode(EMode::EMode_Edit, false);
    // Comparing the whole journal also rules out prepareForHide, prepareViewport and resetView.
    EXPECT_EQ(journal, Journal{"EditMode.prepareForShow"});
}

TEST_F(ScanViewerTest, AnUnregisteredLabelIsLoggedAndChangesNothing)
{
    testsupport::RecordedLogger log("Ui.ScanViewer");
    Ui::BaseMode* idle = viewer.currentMode();
    viewer.setMode(EMode::EMode_Scan, true);
    // Label 3 is the value of EMode_Scan, which was never added to this viewer.
    EXPECT_TRUE(log.hasLine(log4cplus::WARN_LOG_LEVEL, "No scene found with label 3"));
    EXPECT_EQ(viewer.currentMode(), idle);
    EXPECT_EQ(viewer.scene(), idle);
}

TEST_F(ScanViewerTest, RemovingTheCurrentModeFallsBackToTheIdleModeWhenTheFallbackIsMissing)
{
    auto* edit = new RecordingMode(EMode::EMode_Edit, journal);
    viewer.addMode(edit);
    viewer.setMode(EMode::EMode_Edit, false);
    // The second argument names the mode to go to next. The passport view is not registered, so
    // the viewer turns to its idle mode instead of being left without a scene.
    viewer.removeMode(edit, EMode::EMode_PassportView);
    EXPECT_EQ(viewer.currentLabel(), EMode::EMode_Default);
    EXPECT_EQ(viewer.findMode(EMode::EMode_Edit), nullptr);
    // Removing a mode only takes it off the list. As a child it is deleted together with the
    // viewer, so a caller that is done with it earlier has to delete it.
    EXPECT_EQ(edit->parent(), &viewer) << "the removed mode stays a child";
    EXPECT_TRUE(contains(journal, "EditMode.prepareForHide"));
}

TEST_F(ScanViewerTest, ResizingAndShowingGiveTheModeTheViewsSize)
{
    viewer.addMode(new RecordingMode(EMode::EMode_Edit, journal));
    viewer.setMode(EMode::EMode_Edit, false);
    showViewer();
    EXPECT_TRUE(contains(journal, "EditMode.resetView 640x480"));
    viewer.resize(500, 300);
    // The view hears its viewport's resize: the scene takes the visible size.
    const auto visible = [&] { return viewer.viewport()->size(); };
    // The window system may deliver a resize late, so the test polls instead of checking at once.
    ASSERT_TRUE(testsupport::eventually([&] { return visible().width() < 500; }));
    // Built from the size the viewport really got, as the window system need not grant exactly
    // 500x300.
    const std::string expected = "EditMode.resetView " + std::to_string(visible().width()) + "x"
        + std::to_string(visible().height());
    ASSERT_TRUE(testsupport::eventually([&] { return contains(journal, expected); }));
    EXPECT_EQ(viewer.scene()->sceneRect(), QRectF(QPointF(0, 0), visible()));
    journal.clear();
    // Hiding the window tells the current mode as a switch to another mode would, though the mode
    // stays current.
    viewer.hide();
    EXPECT_TRUE(contains(journal, "EditMode.prepareForHide"));
}

TEST_F(ScanViewerTest, KeysGoToTheCurrentModeWhoseEscapeHidesTheWindow)
{
    showViewer();
    QTest::keyClick(&viewer, Qt::Key_A);
    EXPECT_TRUE(viewer.isVisible()) << "the idle mode swallows other keys";
    // The key passes through the view to the mode, which asks to be hidden, and the viewer then
    // hides its window.
    QTest::keyClick(&viewer, Qt::Key_Escape);
    EXPECT_FALSE(viewer.isVisible());
}

TEST_F(ScanViewerTest, WithoutACurrentModeKeysAndResizesGoNowhere)
{
    // The fallback has the label of the mode being removed, so there is nothing to fall back to
    // and the viewer ends up without a current mode.
    viewer.removeMode(viewer.currentMode(), EMode::EMode_Default);
    // Has to stop the test on failure: with a mode still in place, Escape would hide the window
    // and the checks below would mean something else.
    ASSERT_EQ(viewer.currentMode(), nullptr);
    showViewer();
    QTest::keyClick(&viewer, Qt::Key_Escape);
    viewer.resize(300, 200);
    EXPECT_TRUE(viewer.isVisible()) << "no mode asked to hide";
}

TEST(ScanViewerGeometry, CoversThePrimaryScreenWithOnePixelOverEveryEdgeWithoutANeighbour)
{
    const QSize primary(1440, 900);
    const QRect primaryRect(QPoint(0, 0), primary);
    // Alone, the window is 1440 + 2 by 900 + 2 and starts at (-1, -1). An edge that touches
    // another screen gives up its extra pixel so as not to show there: a neighbour on the right
    // cuts the width to 1441, one on the left also moves x to 0, and one above moves y to 0 and
    // cuts the height to 901. An offset of 300 shifts the top to 300 - 1 = 299 and keeps the size.
    const struct {
        const char* what;
        QList<QRect> screens;
        int offset;
        QRect expected;
    } cases[] = {
        {"one screen", {primaryRect}, 0, QRect(-1, -1, 1442, 902)},
        {"a second screen to the right", {primaryRect, QRect(1440, 0, 1920, 1080)}, 0,
            QRect(-1, -1, 1441, 902)},
        {"a second screen to the left", {primaryRect, QRect(-1280, 0, 1280, 1024)}, 0,
            QRect(0, -1, 1441, 902)},
        {"a second screen above", {primaryRect, QRect(0, -1080, 1920, 1080)}, 0, QRect(-1, 0, 1442, 901)},
        {"a taller neighbour shifting windows down", {primaryRect, QRect(1440, 0, 1920, 1200)}, 300,
            QRect(-1, 299, 1441, 902)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Layout, screens and viewer are declared in this order because each refers to the one
        // before it and has to be destroyed first.
        Ui::ScreenLayout layout;
        layout.primarySize = primary;
        layout.primaryGeometry = primaryRect;
        layout.screens = c.screens;
        layout.verticalOffset = c.offset;
        Ui::ViewerScreens screens([&] { return layout; });
        Ui::ScanViewer viewer;
        // Comes before applyFullscreen(), which works out the geometry from these screens.
        viewer.setScreens(&screens);
        viewer.applyFullscreen(true);
        EXPECT_EQ(viewer.geometry(), c.expected);
        EXPECT_TRUE(viewer.windowFlags().testFlag(Qt::FramelessWindowHint));
        EXPECT_TRUE(viewer.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        EXPECT_EQ(viewer.frameShape(), QFrame::WinPanel) << "the idle mode's plain viewport gets a frame";
        EXPECT_TRUE(viewer.isFullscreen());
    }
}

namespace {

// One primary screen of this size at the origin.
Ui::ScreenLayout onePrimaryScreen(QSize size)
{
    Ui::ScreenLayout layout;
    layout.primarySize = size;
    layout.primaryGeometry = QRect(QPoint(0, 0), size);
    layout.screens = {layout.primaryGeometry};
    return layout;
}

} // namespace

TEST(ScanViewerGeometry, AWindowTakesEightyPercentOfThePrimaryScreenTenPercentIn)
{
    const Ui::ScreenLayout layout = onePrimaryScreen(QSize(1440, 900));
    Ui::ViewerScreens screens([&] { return layout; });
    Ui::ScanViewer viewer;
    viewer.setScreens(&screens);
    viewer.applyFullscreen(false);
    // A tenth of the screen on each side: x is 144 and y is 90, while 80 percent of 1440 by 900 is
    // 1152 by 720.
    EXPECT_EQ(viewer.geometry(), QRect(144, 90, 1152, 720));
    EXPECT_FALSE(viewer.isFullscreen());
}

TEST(ScanViewerGeometry, StaysAnchoredToThePrimaryHeightFirstSeen)
{
    // Not const, and captured by reference below, so the assignment further down acts like a
    // change of resolution while the viewer lives.
    Ui::ScreenLayout layout = onePrimaryScreen(QSize(1440, 900));
    Ui::ViewerScreens screens([&] { return layout; });
    Ui::ScanViewer viewer;
    viewer.setScreens(&screens);
    viewer.applyFullscreen(true);
    layout = onePrimaryScreen(QSize(1920, 1080));
    viewer.applyFullscreen(true);
    // The height of 900 from the first call is remembered. With 1080 the top becomes 900 - 1080 -
    // 1 = -181, and the height of 1082 brings the lower edge to 901, one pixel beyond the old
    // screen height as before. The width simply follows the new screen: 1920 + 2.
    EXPECT_EQ(viewer.geometry(), QRect(-1, 900 - 1080 - 1, 1922, 1082));
}
