/*
 * Runs the controller against a real engine object connected to a simulated scanner, from pairing
 * through scanning to the stored image. Engine states and images reach the controller through the
 * Qt event loop, so waiting is done by pumpUntil(), which keeps that loop turning. The OpenGL
 * context, the engine and the controller depend on one another and are taken down in a fixed
 * order.
 */
#include "controller/ControllerFixture.h"

#include "scans/store/ScanManager.h"
#include "testsupport/Eventually.h"
#include <preproc/undis/UndistorterGpuInstall.h>

#include "veneer/ConfigKeys.h"
#include "veneer/ConfigUi.h"

#include <core/kit/Quillpad.h>
#include <recordsession/SimulatedScanner.h>
#include <render/gl/OpenglContext.h>

#include <core/core/WatchedCoreFactory.h>

#include <QCoreApplication>

#include <optional>

namespace {

using namespace std::chrono_literals;
using controllertest::ControllerFixture;

// The preview's OpenGL reports go nowhere: nobody looks at the live view.
class NoPreview : public velmor::CallbackListenerOpenGL {
public:
    void openGlStateChanged(velmor::EOpenGlState) override { }
    void requestDraw() override { }
};

// Pending events are handled before each look at the condition, since a queued signal changes
// nothing until then. Returns false when the limit passes.
bool pumpUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit = 60s)
{
    return testsupport::eventually(
        [&] {
            QCoreApplication::processEvents();
            return condition();
        },
        limit);
}

class ControlWindowScanTest : public ControllerFixture {
protected:
    static void SetUpTestSuite() { imgproc::installUndistorterGpu(); }

    // The controller goes first because it uses the engine. The engine's GL resources are released
    // while the context still exists, and only if initGl() was reached; a test that stopped
    // earlier has none.
    ~ControlWindowScanTest() override
    {
        controller.reset();
        if (glReady)
            simEngine->cleanGl();
        simEngine.reset();
        context.destroy();
    }

    recordsession::SimulatedScanner scanner;
    Core::WatchedCoreFactory holder;
    oal::OpenglContext context{false};
    std::unique_ptr<velmor::Quillpad> simEngine;
    NoPreview preview;
    bool glReady = false;
};

TEST_F(ControlWindowScanTest, AScanFromTheSimulatorReachesTheScanStoreAsTheEngineDeliveredIt)
{
    ASSERT_TRUE(context.create());
    simEngine = std::make_unique<velmor::Quillpad>(velmor::Quillpad::Parts{holder.factory(), {}});
    pb_utilities::ConfigUi().set(configUi::scanResolution, 4); // 100 dpi
    presence->setPowered(true);
    presence->setPaired({{"Quillpad simulated", scanner.address(), true}});
    makeController(simEngine.get());
    std::optional<velmor::Image> delivered;
    // The image is kept by value so that it can be compared after the signal has returned.
    QObject::connect(controller.get(), &shell::ControlWindow::signalScanReady,
        [&](const velmor::Image& image) { delivered = image; });

    controller->init();
    // Waits for the log line that marks the engine as initialised before giving it a surface.
    ASSERT_TRUE(pumpUntil([&] { return lines.count("QuillpadInstace::initialized") == 1; }));
    simEngine->initGl(velmor::SurfaceSize{640, 480}, &preview);
    glReady = true;
    // The monitor finds the paired scanner, the machine asks the engine to
    // connect, the engine's states come back through the bridge.
    ASSERT_TRUE(pumpUntil([&] { return controller->deviceState() == EDeviceState_ReadyToScan; }));

    controller->processNotification(velmor::ENotif_ButtonPressed);
    ASSERT_TRUE(simEngine->isScanning());
    EXPECT_EQ(controller->deviceState(), EDeviceState_Scanning);
    // Nothing else draws here, so the loop calls draw() itself. It ends after 20 registered
    // frames, or sooner if the engine stops scanning, so that a broken scan does not use up the
    // whole time limit.
    ASSERT_TRUE(pumpUntil([&] {
        simEngine->draw();
        return holder.registeredFrames() >= 20 || !simEngine->isScanning();
    }));
    controller->processNotification(velmor::ENotif_ButtonPressed); // the second press stops
    ASSERT_TRUE(pumpUntil([&] { return delivered.has_value() && controller->isReadyToScan(); }));

    ASSERT_GT(delivered->getSize(), 0U);
    EXPECT_EQ(delivered->getDpi(), 100);
    const Scan::Pointer scan
        = pb_utilities::GenericLazySingleton<ScanManager>::instance()->getImageOriginalPtr();
    ASSERT_TRUE(scan);
    const QImage& image = scan->getImage();
    EXPECT_EQ(image.width(), delivered->getWidth());
    EXPECT_EQ(image.height(), delivered->getHeight());
    // 100 dots per inch divided by 0.0254 metres per inch is 3937.008, stored as the whole number
    // 3937.
    EXPECT_EQ(image.dotsPerMeterX(), 3937);
    EXPECT_EQ(image.dotsPerMeterY(), 3937);
    const velmor::Rect selection = delivered->getSelection();
    EXPECT_EQ(scan->getSelection(), QRectF(selection.x, selection.y, selection.width, selection.height));
    // The store keeps the angle with the opposite sign to the engine's rotation.
    EXPECT_FLOAT_EQ(scan->angle(), -delivered->getRotation());
    EXPECT_EQ(viewer->edit.frame, QRectF(selection.x, selection.y, selection.width, selection.height));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    // The store is a singleton that outlives the test, so the scan is taken out by hand.
    pb_utilities::GenericLazySingleton<ScanManager>::instance()->clear();
}

TEST_F(ControlWindowScanTest, DestroyingTheControllerWhileTheEngineInitialisesIsSafe)
{
    simEngine = std::make_unique<velmor::Quillpad>(velmor::Quillpad::Parts{holder.factory(), {}});
    presence->setPowered(true);
    presence->setPaired({{"Quillpad simulated", scanner.address(), true}});
    // Each round destroys the controller straight after init(), with the same engine used again.
    // Equal counts of the entering and leaving lines show that an initialisation that was begun
    // also came to its end.
    for (int round = 0; round < 3; ++round) {
        makeController(simEngine.get());
        controller->init();
        controller.reset();
    }
    EXPECT_EQ(lines.count("Entering void ControlWindow::initializingQuillpad()"),
        lines.count("Leaving void ControlWindow::initializingQuillpad()"));
}

} // namespace
