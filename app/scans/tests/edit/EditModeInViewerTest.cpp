#include "tools/SceneMouse.h"
#include "viewer/RecordingMode.h"

#include "scans/edit/EditMode.h"
#include "scans/store/ScanManager.h"
#include "scans/tools/ImagePreviewItem.h"
#include "scans/tools/SelectionHandle.h"
#include "scans/tools/SelectionItem.h"
#include "scans/viewer/ScanViewer.h"

#include "logbook/GenericLazySingleton.h"
#include "testsupport/Eventually.h"
#include "testsupport/TestOutput.h"
#include "testsupport/Windows.h"
#include "veneer/ConfigUi.h"

#include <QGraphicsProxyWidget>
#include <QOpenGLWidget>
#include <QToolButton>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Settings go to the test run's own home (the test main's); the scenes'
// tests change no settings folder, so process-wide settings holders opened
// earlier keep seeing what later tests write.
class EditModeInViewerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The singleton outlives each test, so edit images or scans left by an earlier one are
        // dropped first.
        store().releaseEditModeItems(true, true);
        store().clear();
        m_viewer = std::make_unique<Ui::ScanViewer>();
        m_mode = new Ui::EditMode(m_viewer.get());
        m_viewer->addMode(m_mode);
        // Gives the viewer a scan mode to switch to, which is how a test abandons an edit.
        m_viewer->addMode(new RecordingMode(Ui::EMode::EMode_Scan, m_journal));
        QObject::connect(m_mode, &Ui::EditMode::editDone,
            [this](Ui::BaseMode::ECloseReason reason) { m_closes.push_back(reason); });
        m_viewer->resize(1000, 700);
        m_viewer->show();
        // A fatal failure in SetUp makes the framework skip the test body, so no test clicks into
        // a window that is not on screen.
        ASSERT_TRUE(testsupport::windowExposed(m_viewer.get()));
        m_mouse.setView(m_viewer.get());
    }
    void TearDown() override
    {
        // The viewer goes first, while the store still holds the images it may be showing.
        m_viewer.reset();
        store().releaseEditModeItems(true, true);
        store().clear();
    }
    static ScanManager& store() { return *pb_utilities::GenericLazySingleton<ScanManager>::instance(); }

    void editNewScan(const QColor& colour)
    {
        QImage scan(300, 200, QImage::Format_ARGB32);
        scan.fill(colour);
        // A failed assertion here leaves this helper but not the calling test.
        ASSERT_TRUE(store().addScan(scan));
        // Has to follow addScan, so that the store already holds the scan being announced.
        m_mode->setNewScan();
        m_viewer->setMode(Ui::EMode::EMode_Edit, true);
    }
    QPointF onPanel(QWidget* widget) const
    {
        // Two steps: from the widget to the panel's top-level widget, then through the proxy into
        // the scene, whose coordinates the mouse helper takes.
        return m_mode->toolBarProxy()->mapToScene(
            QPointF(widget->mapTo(m_mode->toolBarProxy()->widget(), widget->rect().center())));
    }

    std::unique_ptr<Ui::ScanViewer> m_viewer;
    Ui::EditMode* m_mode = nullptr;
    std::vector<std::string> m_journal;
    std::vector<Ui::BaseMode::ECloseReason> m_closes;
    SceneMouse m_mouse;
};

TEST_F(EditModeInViewerTest, FillsTheViewerWithThePanelAtItsRightEdgeAndHidesItOnAccept)
{
    editNewScan(QColor(20, 140, 60));
    EXPECT_EQ(m_mode->sceneRect(), QRectF(0, 0, 1000, 700));
    const QRectF panel = m_mode->toolBarProxy()->sceneBoundingRect();
    EXPECT_NEAR(panel.right(), 1000, 1);
    EXPECT_NEAR(panel.height(), 700, 2);
    const QRectF preview = m_mode->previewItem()->sceneBoundingRect();
    // The edit area stops 222 pixels short of the right edge, at x = 778.
    EXPECT_TRUE(QRectF(0, 0, 1000 - 222, 700).contains(preview))
        << "the scan sits in the edit area of the window";
    // The polygon is in scan pixels, so it reads 300 by 200 whatever the display zoom is.
    const QRectF selected = m_mode->selectionPolygon().boundingRect();
    EXPECT_NEAR(selected.x(), 0, 1e-6) << "selected whole";
    EXPECT_NEAR(selected.y(), 0, 1e-6);
    EXPECT_NEAR(selected.width(), 300, 1e-6);
    EXPECT_NEAR(selected.height(), 200, 1e-6);
    m_viewer->grab().save(QString::fromStdString(
        (testsupport::testOutputFolder("EditMode") / "edit-mode-in-viewer.png").string()));

    m_mouse.click(onPanel(m_mode->acceptButton()));
    EXPECT_EQ(m_closes, std::vector<Ui::BaseMode::ECloseReason>{Ui::BaseMode::ECloseReason_Accept});
    EXPECT_FALSE(m_viewer->isVisible());
    const QImage result = store().getImageSelection();
    EXPECT_EQ(result.size(), QSize(300, 200)) << "the whole scan, not a pixel more";
    // The two opposite corners would show a blended or foreign colour if the crop reached past the
    // scan or resampled its border.
    EXPECT_EQ(result.pixel(0, 0), QColor(20, 140, 60).rgba());
    EXPECT_EQ(result.pixel(299, 199), QColor(20, 140, 60).rgba());
}

TEST_F(EditModeInViewerTest, ANewScanStartingAbandonsTheEditQuietly)
{
    // The first edit is accepted so that the store has an older scan to fall back on when the
    // second is abandoned.
    editNewScan(QColor(200, 10, 10));
    m_mouse.click(onPanel(m_mode->acceptButton()));
    // Accepting hid the viewer, so it must be on screen again before the next edit.
    m_viewer->show();
    ASSERT_TRUE(testsupport::windowExposed(m_viewer.get()));
    editNewScan(QColor(10, 10, 200));
    const int secondId = store().activeId();

    m_viewer->setMode(Ui::EMode::EMode_Scan, true);
    // The single entry is the accept of the first edit.
    EXPECT_EQ(m_closes.size(), 1u) << "no editDone for the abandoned edit";
    EXPECT_NE(store().activeId(), secondId) << "the scan added for the edit is dropped";
    EXPECT_TRUE(store().isScanAvailable());
    EXPECT_TRUE(store().getImagePreview().isNull()) << "edit images released";
}

// A wide page turned upright in a landscape viewer stands taller than the
// view: it is fitted again, so every crop handle can still be reached.
class EditModeTurnTest : public EditModeInViewerTest, public ::testing::WithParamInterface<bool> { };

TEST_P(EditModeTurnTest, ATurnFitsThePageAgainWithEveryCropHandleInView)
{
    const bool clockwise = GetParam();
    // Fitting 1500 pixels of width into the 978 beside the panel gives a scale of at most 0.652.
    // Kept after a quarter turn, that scale could leave the page up to 978 tall in a view of 600.
    m_viewer->resize(1200, 600);
    QImage scan(1500, 300, QImage::Format_ARGB32);
    scan.fill(QColor(240, 236, 220));
    ASSERT_TRUE(store().addScan(scan));
    m_mode->setNewScan();
    m_viewer->setMode(Ui::EMode::EMode_Edit, true);
    // The edit area computed below relies on the scene having taken the viewer's new size.
    ASSERT_EQ(m_mode->sceneRect(), QRectF(0, 0, 1200, 600));

    m_mouse.click(onPanel(m_mode->rotateButton(clockwise)));
    m_viewer->grab().save(QString::fromStdString((testsupport::testOutputFolder("EditMode")
        / (clockwise ? "edit-mode-turned-cw.png" : "edit-mode-turned-ccw.png"))
                                                     .string()));
    // What the viewport really displays, in scene coordinates. Cutting it with the area beside the
    // panel means a handle passes just when it is neither scrolled out of view nor under the
    // panel.
    const QRectF shown = m_viewer->mapToScene(m_viewer->viewport()->rect()).boundingRect();
    const QRectF editArea = shown.intersected(QRectF(0, 0, 1200 - 222, 600));
    const std::vector<SelectionHandle*>& handles = m_mode->selectionItem()->handles();
    ASSERT_EQ(handles.size(), 8u);
    for (SelectionHandle* handle : handles) {
        // The whole rectangle of the handle must fit, not merely its centre.
        const QRectF at = handle->sceneBoundingRect();
        EXPECT_TRUE(editArea.contains(at))
            << at.x() << "," << at.y() << " " << at.width() << "x" << at.height();
    }
    EXPECT_TRUE(editArea.contains(m_mode->previewItem()->sceneBoundingRect())) << "the whole page in view";
    // Still the whole page selected.
    const QRectF selected = m_mode->selectionPolygon().boundingRect();
    // The turn changes the display and not the scan's own axes, so width and height are not
    // swapped here.
    EXPECT_NEAR(selected.x(), 0, 0.5);
    EXPECT_NEAR(selected.y(), 0, 0.5);
    EXPECT_NEAR(selected.width(), 1500, 0.5);
    EXPECT_NEAR(selected.height(), 300, 0.5);
}

// The generator names the two runs by direction in place of the default index.
INSTANTIATE_TEST_SUITE_P(BothWays, EditModeTurnTest, ::testing::Values(true, false),
    [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Clockwise" : "CounterClockwise"; });

TEST(EditModeOnOpenGl, TheOverlayDarkensAroundTheSelectionOnAnOpenGLViewport)
{
    // Must be set before the viewer and the mode are created below.
    pb_utilities::ConfigUi().set(configUi::editModeEnableAcceleration, true);
    ScanManager& store = *pb_utilities::GenericLazySingleton<ScanManager>::instance();
    QImage scan(300, 200, QImage::Format_ARGB32);
    scan.fill(QColor(200, 100, 30));
    ASSERT_TRUE(store.addScan(scan));
    {
        // The inner scope destroys the viewer, and its OpenGL viewport with it, before the setting
        // is reset and the store cleared.
        Ui::ScanViewer viewer;
        auto* mode = new Ui::EditMode(&viewer);
        viewer.addMode(mode);
        viewer.resize(1000, 700);
        viewer.show();
        ASSERT_TRUE(testsupport::windowExposed(&viewer));
        mode->setNewScan();
        viewer.setMode(Ui::EMode::EMode_Edit, true);
        // Without this check the test could pass on an ordinary raster viewport.
        ASSERT_NE(qobject_cast<QOpenGLWidget*>(viewer.viewport()), nullptr);
        // The OpenGL viewport shows the scene from its next frame on.
        const QPoint centre = viewer.mapFromScene(mode->previewItem()->sceneBoundingRect().center());
        QImage picture;
        EXPECT_TRUE(testsupport::eventually([&] {
            // Each try grabs a new picture into the outer variable, so the checks below look at
            // the one that finally matched.
            picture = viewer.grab().toImage();
            return picture.pixelColor(centre) == QColor(200, 100, 30);
        }));
        picture.save(QString::fromStdString(
            (testsupport::testOutputFolder("EditMode") / "edit-mode-opengl.png").string()));
        // White background under the half-black overlay; the scan itself clear.
        const QColor outside = picture.pixelColor(20, 20);
        // White under half-opaque black: 255 * 0.5 is about 128, with 3 levels of room for
        // rounding in the driver.
        EXPECT_NEAR(outside.red(), 128, 3);
        EXPECT_NEAR(outside.green(), 128, 3);
    }
    // The setting would otherwise stay on for later tests in the same process.
    pb_utilities::ConfigUi().set(configUi::editModeEnableAcceleration, false);
    store.clear();
}

} // namespace
