/*
 * Drives the live scan scene through its settings, frame timer, keys, window closing and painting.
 * Tests of the drawing render frames by hand into a raster image, so they need neither a window
 * nor the timer's ticks; tests of keys and closing show a real viewer. The painter setting is
 * shared by the whole process and is read when a scene is constructed, so it has to be set before
 * that, and the fixture puts it back to 0 after each test.
 */
#include "scans/scanmode/ScanMode.h"
#include "scans/scanmode/LabelItem.h"
#include "scans/scanmode/LiftOffLayer.h"
#include "scans/scanmode/Pixmap.h"
#include "scans/scanmode/ProgressBarItem.h"
#include "scans/viewer/ScanViewer.h"

#include "testsupport/RecordingAppender.h"
#include "viewer/QuitProbe.h"

#include "services/settings/ConfigSets.h"
#include "testsupport/Windows.h"
#include "veneer/ConfigKeys.h"

#include <core/kit/Quillpad.h>

#include <QOpenGLWidget>
#include <QPaintEngine>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <qpa/qwindowsysteminterface.h>

#include <core/core/WatchedCoreFactory.h>

#include <gtest/gtest.h>

namespace {

void setPainterType(int value)
{
    pb_utilities::ConfigCore().set(configCore::painterType, value);
}

// Paints one frame of the scene through a raster paint engine.
QImage renderFrame(Ui::ScanMode& scene)
{
    // The image is as large as the scene rectangle, so one scene unit is one pixel and tests can
    // look up pixels by scene position. A test therefore sets a non-empty rectangle first.
    QImage image(scene.sceneRect().size().toSize(), QImage::Format_ARGB32_Premultiplied);
    // Red shows up wherever the scene leaves a pixel unpainted.
    image.fill(Qt::red);
    QPainter painter(&image);
    scene.render(&painter);
    return image;
}

// Counts hidden items too, and items of classes derived from Item, so asking for a base class
// finds every kind of bar.
template <typename Item> int itemsOf(const QGraphicsScene& scene)
{
    int found = 0;
    for (QGraphicsItem* item : scene.items())
        found += dynamic_cast<Item*>(item) != nullptr;
    return found;
}

class ScanModeTest : public ::testing::Test {
protected:
    // Runs even when an ASSERT ends a test early, so a changed painter setting does not leak into
    // the next test.
    ~ScanModeTest() override { setPainterType(0); }

    // The live view with a software painter, shown in the viewer.
    Ui::ScanMode* showLiveView(Ui::ScanViewer& viewer)
    {
        // Has to come before the constructor below, which picks the painter from this setting.
        setPainterType(2);
        auto* scene = new Ui::ScanMode(35, false, false, &viewer);
        scene->setEngine(&engine);
        viewer.addMode(scene);
        viewer.setMode(Ui::EMode::EMode_Scan, true);
        viewer.resize(400, 300);
        viewer.show();
        return scene;
    }

    // Must stay above the engine: members are built in the order of declaration, and the engine's
    // initializer already calls factory().
    Core::WatchedCoreFactory holder;
    velmor::Quillpad engine{velmor::Quillpad::Parts{holder.factory(), {}}};
};

} // namespace

TEST_F(ScanModeTest, ThePainterSettingChoosesTheDrawingAndTheViewport)
{
    // Settings 0 and 1 both give painter 1, while 7 gives 65535 and falls back to software
    // rendering.
    const struct {
        int setting;
        int painter;
        int rendering;
    } cases[] = {
        {0, 1, Ui::Hardware},
        {1, 1, Ui::Hardware},
        {2, 2, Ui::Software},
        {3, 3, Ui::Hardware},
        {7, 65535, Ui::Software},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        setPainterType(c.setting);
        Ui::ScanViewer viewer;
        auto* scene = new Ui::ScanMode(35, false, false, &viewer);
        scene->setEngine(&engine);
        EXPECT_EQ(scene->painterType(), c.painter) << "chosen at construction";
        // Picks a setting whose painter surely differs from the case's own: 2 for all cases but
        // setting 2, which switches to 1. Without a real change the next check would prove
        // nothing.
        setPainterType(c.setting == 2 ? 1 : 2);
        scene->readPainterType(true);
        EXPECT_NE(scene->painterType(), c.painter) << "and again before every scan";
        setPainterType(c.setting);
        scene->readPainterType(true);
        EXPECT_EQ(scene->painterType(), c.painter);
        EXPECT_EQ(scene->renderingMode(), c.rendering);
        viewer.addMode(scene);
        viewer.setMode(Ui::EMode::EMode_Scan, false);
        // The cast yields null for a plain widget, so this compares "has an OpenGL viewport" with
        // "renders in hardware".
        EXPECT_EQ(qobject_cast<QOpenGLWidget*>(viewer.viewport()) != nullptr, c.rendering == Ui::Hardware);
        EXPECT_EQ(viewer.viewportUpdateMode(), QGraphicsView::FullViewportUpdate);
        EXPECT_EQ(viewer.cacheMode(), QGraphicsView::CacheNone);
    }
}

TEST_F(ScanModeTest, TheFrameTimerRunsAtTheRefreshRate)
{
    // The interval is 1000 / rate in milliseconds, rounded to nearest: 1000 / 35 = 28.57 gives 29
    // and 1000 / 60 = 16.67 gives 17, where cutting off would give 28 and 16.
    const struct {
        int rate;
        int interval;
    } cases[] = {{35, 29}, {60, 17}, {1, 1000}};
    for (const auto& c : cases) {
        Ui::ScanMode scene(c.rate, false, false, nullptr);
        EXPECT_EQ(scene.frameInterval(), c.interval) << c.rate;
        EXPECT_FALSE(scene.isRunning());
        scene.start();
        EXPECT_TRUE(scene.isRunning());
        scene.stop();
        EXPECT_FALSE(scene.isRunning());
    }
}

TEST_F(ScanModeTest, EscapeAsksToStopAndCommandQAlsoQuits)
{
    // The modifiers must match exactly: Q alone does nothing, and neither does Ctrl+Shift+Q. On
    // macOS Qt reports the Command key as ControlModifier.
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool stops;
        bool quits;
    } cases[] = {
        {Qt::Key_Escape, Qt::NoModifier, true, false},
        {Qt::Key_Q, Qt::ControlModifier, true, true},
        {Qt::Key_Q, Qt::NoModifier, false, false},
        {Qt::Key_Q, Qt::ControlModifier | Qt::ShiftModifier, false, false},
    };
    Ui::ScanViewer viewer;
    Ui::ScanMode* scene = showLiveView(viewer);
    ASSERT_TRUE(testsupport::windowExposed(&viewer));
    for (const auto& c : cases) {
        // A fresh spy for each key, so a signal from the previous case is not counted again.
        QSignalSpy stops(scene, &Ui::ScanMode::stopRequested);
        const bool quit = asksTheApplicationToQuit([&] { QTest::keyClick(&viewer, c.key, c.modifiers); });
        EXPECT_EQ(!stops.isEmpty(), c.stops) << c.key << " " << c.modifiers;
        EXPECT_EQ(quit, c.quits) << c.key << " " << c.modifiers;
        EXPECT_TRUE(viewer.isVisible()) << "the scene never hides the viewer itself";
    }
    viewer.hide();
}

// The window manager's close (Alt+F4, the title bar's button) reaches the
// window as a spontaneous close event: the live view refuses it, the idle
// view lets it go; the program's own close always goes ahead.
TEST_F(ScanModeTest, TheWindowManagersCloseLeavesTheLiveViewUp)
{
    Ui::ScanViewer viewer;
    Ui::ScanMode* scene = showLiveView(viewer);
    ASSERT_TRUE(testsupport::windowExposed(&viewer));
    QSignalSpy stops(scene, &Ui::ScanMode::stopRequested);
    // Synchronous delivery handles the event before the call returns, so the visibility can be
    // checked straight away without running the event loop.
    const auto closeFromTheWindowManager = [&] {
        QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::SynchronousDelivery>(
            viewer.windowHandle());
    };

    closeFromTheWindowManager();
    EXPECT_TRUE(viewer.isVisible()) << "the live view went away under the scan";
    EXPECT_TRUE(stops.isEmpty()) << "no scan runs, nothing to stop";
    // QWidget::close() sends a close event that is not spontaneous, which is how the view can tell
    // it from the window manager's.
    EXPECT_TRUE(viewer.close());
    EXPECT_FALSE(viewer.isVisible());

    // Leaving the scan mode makes the view idle. The window was closed just above, so it has to be
    // shown again before it can be closed a second time.
    viewer.setMode(Ui::EMode::EMode_Default, false);
    viewer.show();
    ASSERT_TRUE(testsupport::windowExposed(&viewer));
    closeFromTheWindowManager();
    EXPECT_FALSE(viewer.isVisible());
}

TEST_F(ScanModeTest, TheOpenGlPainterOnAnotherPaintEngineReportsAPainterErrorOnEveryFrame)
{
    // Setting 1 selects the OpenGL painter, but renderFrame paints through a raster engine; this
    // mismatch is what raises the error.
    setPainterType(1);
    Ui::ScanMode scene(35, false, false, nullptr);
    scene.setEngine(&engine);
    scene.setSceneRect(0, 0, 200, 100);
    QSignalSpy errors(&scene, &Ui::ScanMode::errorOccurred);
    testsupport::RecordedLogger log("Ui.ScanMode");
    renderFrame(scene);
    renderFrame(scene);
    // Two frames, two errors: the report is not held back after the first one.
    ASSERT_EQ(errors.size(), 2);
    EXPECT_EQ(errors.at(0).at(0).toInt(), 8002);
    EXPECT_EQ(log.count("No OpenGL is supported on this system."), 2);
}

TEST_F(ScanModeTest, SoftwareFramesFillBlackAndReportTheRenderingTimeEveryTenthFrameFromThe21st)
{
    setPainterType(2);
    Ui::ScanMode scene(35, false, true, nullptr);
    scene.setEngine(&engine);
    scene.setSceneRect(0, 0, 300, 200);
    testsupport::RecordedLogger log("Ui.ScanMode");
    scene.start();
    // Counts the log lines that begin with the prefix; rfind from position 0 can only match at the
    // very start.
    const auto reports = [&] {
        int found = 0;
        for (const std::string& line : log.texts())
            found += line.rfind("Rendering time:", 0) == 0;
        return found;
    };
    QImage frame;
    for (int i = 0; i < 20; ++i)
        frame = renderFrame(scene);
    // The image was red before the frame, so black here was painted by the scene.
    EXPECT_EQ(frame.pixelColor(150, 150), QColor(Qt::black));
    EXPECT_EQ(reports(), 0);
    EXPECT_FALSE(scene.renderingTimeLabel()->isVisible());
    renderFrame(scene);
    EXPECT_EQ(reports(), 1) << "the mean of frames 1 to 20";
    EXPECT_TRUE(scene.renderingTimeLabel()->isVisible());
    EXPECT_TRUE(scene.renderingTimeLabel()->text().endsWith(QStringLiteral("ms")));
    // These are frames 22 to 31. The reports come at frames 21 and 31, which makes two in all.
    for (int i = 0; i < 10; ++i)
        renderFrame(scene);
    EXPECT_EQ(reports(), 2);
    EXPECT_EQ(log.count("Painter type: " + std::to_string(int(QPaintEngine::Raster))), 1)
        << "the paint engine's type, once per scan";
    scene.stop();
}

TEST_F(ScanModeTest, DebugModeWithoutGuidanceHasABasicBarThatShowsOnlyWhileScanning)
{
    setPainterType(2);
    // The second argument turns on the guidance and the third the debug mode. Without guidance the
    // zoom, spinner and stop items are never created, so their getters return null.
    Ui::ScanMode scene(35, false, true, nullptr);
    scene.setEngine(&engine);
    scene.setSceneRect(0, 0, 300, 200);
    ASSERT_NE(scene.memoryBar(), nullptr);
    EXPECT_EQ(dynamic_cast<Ui::ProgressBarItemBasic*>(scene.memoryBar()) != nullptr, true);
    EXPECT_EQ(scene.memoryBar()->pos(), QPointF(10, 10));
    EXPECT_EQ(scene.zoomItem(), nullptr);
    EXPECT_EQ(scene.spinnerItem(), nullptr);
    EXPECT_EQ(scene.stopScanItem(), nullptr);
    scene.start();
    EXPECT_EQ(scene.memoryBar()->value(), 1.0f) << "full until a scanning frame says otherwise";
    renderFrame(scene);
    EXPECT_FALSE(scene.memoryBar()->isVisible()) << "the engine is not scanning";
    EXPECT_FALSE(scene.liftOffLayer()->isVisible());
    scene.stop();
}

TEST_F(ScanModeTest, RebuildingTheItemsLeavesOneOfEach)
{
    Ui::ScanMode scene(35, true, true, nullptr);
    // Called twice in a row, so items kept from an earlier build would push the counts below above
    // one.
    scene.initUi();
    scene.initUi();
    EXPECT_EQ(itemsOf<Ui::ProgressBarItemBase>(scene), 1);
    EXPECT_EQ(itemsOf<Ui::LiftOffLayer>(scene), 1);
    EXPECT_EQ(itemsOf<Ui::LabelItem>(scene), 1);
    EXPECT_NE(scene.stopScanItem(), nullptr);
    EXPECT_EQ(scene.stopScanItem()->zValue(), 40000);
    EXPECT_NE(scene.spinnerItem(), nullptr);
}

TEST_F(ScanModeTest, WhileTheEngineWaitsOnlyTheSpinnerShowsAndASoftwarePainterDoesNotTurnIt)
{
    setPainterType(2);
    Ui::ScanMode scene(35, true, false, nullptr);
    scene.setEngine(&engine);
    scene.setSceneRect(0, 0, 300, 200);
    scene.start();
    // Several frames, because a spinner turned by a step per frame would have left 0 degrees by
    // the end.
    for (int i = 0; i < 3; ++i)
        renderFrame(scene);
    ASSERT_NE(scene.spinnerItem(), nullptr);
    EXPECT_TRUE(scene.spinnerItem()->isVisible());
    EXPECT_EQ(scene.spinnerItem()->rotation(), 0.0);
    const QSize picture = scene.spinnerItem()->pixmap().size();
    // Centred in the 300 x 200 scene with whole-number halves: a picture 35 wide would sit at x =
    // 150 - 17 = 133.
    EXPECT_EQ(scene.spinnerItem()->pos(), QPointF(150 - picture.width() / 2, 100 - picture.height() / 2));
    EXPECT_FALSE(scene.zoomItem()->isVisible());
    EXPECT_FALSE(scene.stopScanItem()->isVisible());
    EXPECT_FALSE(scene.memoryBar()->isVisible());
    scene.stop();
}
