#pragma once

#include "scans/viewer/BaseMode.h"

#include "core/kit/CallbackListenerOpenGL.h"
#include "foundation/timing/Stopwatch.h"

#include <QSize>

#include <array>
#include <memory>

class QGraphicsPixmapItem;
class QOpenGLContext;
class QTimer;

namespace pb_utilities {
class ConfigUi;
}
namespace velmor {
class Quillpad;
}

namespace Ui {

class LabelItem;
class LiftOffLayer;
class PixmapItem;
class ProgressBarItemBase;

// The scene the viewer shows while the user scans: on every frame the engine
// draws the growing page into the view's OpenGL context (or, with the
// software painters, the background is filled black and the engine's page
// is items of this scene, fitted to it before each frame), then the overlay is
// laid out: the scan-memory bar, the zoom picture with its "Stop scan"
// caption, the spinner while the engine is not scanning, the lift-off
// guidance and, in debug mode, the rendering time.
//
//     auto* live = new Ui::ScanMode(35, true, false, &viewer);
//     viewer.addMode(live);
//     live->readPainterType(true);              // before every scan
//     viewer.setMode(Ui::EMode::EMode_Scan, true);
//     live->start();                            // tells the engine the painter,
//                                               // then the engine's scan
//     ...
//     live->stop();                             // the scan ended
class ScanMode : public BaseMode, public velmor::CallbackListenerOpenGL {
    Q_OBJECT
public:
    // refreshRate: frames per second, positive.
    ScanMode(int refreshRate, bool userGuidance, bool debugItems, QObject* parent);
    ~ScanMode() override;

    // The facade to draw through; the process's own by default. Not owned.
    void setEngine(velmor::Quillpad* engine) { m_engine = engine; }

    void init();
    // (Re)creates the overlay items.
    void initUi();
    void retranslateUi() override;
    // Chooses the painter from the "painterType" setting (argument unused).
    void readPainterType(bool openGl);
    void prepareViewport() override;

    void openGlStateChanged(velmor::EOpenGlState state) override;
    void requestDraw() override;

    int painterType() const { return m_painterType; }
    int frameInterval() const { return m_frameInterval; }
    bool isRunning() const;

    // For inspection: the overlay items, null where absent.
    ProgressBarItemBase* memoryBar() const { return m_memoryBar; }
    PixmapItem* zoomItem() const { return m_zoomItem; }
    PixmapItem* spinnerItem() const { return m_spinnerItem; }
    QGraphicsPixmapItem* stopScanItem() const { return m_stopScanItem; }
    LiftOffLayer* liftOffLayer() const { return m_liftOffLayer; }
    LabelItem* renderingTimeLabel() const { return m_renderingTimeLabel; }

    // The live view is not closed under a running scan: the close is a stop
    // request, and the view stays until the finished scan replaces it.
    bool acceptsWindowClose() override;

public slots:
    void resetView() override;
    void prepareForShow() override;
    void prepareForHide() override;
    void start();
    void stop();
    void dismissScanMode();

signals:
    void errorOccurred(int errorCode);
    void stopRequested();
    // Emitted by the application shell from the device's reports; they drive
    // the lift-off guidance.
    void scan();
    void liftOff();
    void touchDown();
    void tryToCloseScan();

private slots:
    void releaseGl();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void drawBackground(QPainter* painter, const QRectF& rect) override;

private:
    velmor::Quillpad& engine() const;
    bool isSoftwarePainter() const;
    // The EPainterType the engine's blender must have for this painter.
    int enginePainterType() const;
    // Software painters: the engine's page items are brought up to date.
    void bringLivePage();
    void countFrame();
    void watchContext();
    void reportRenderingTime();
    void openGlFrame(QPainter* painter);
    void softwareFrame(QPainter* painter);
    void updateOverlay();
    void deleteGuidanceItems();
    // The drawing size handed to the engine, in device pixels.
    QSize surfaceSize() const;

    int m_frameInterval;
    float m_spinClock = 0.0f;
    QTimer* m_timer = nullptr;
    bool m_userGuidance;
    ProgressBarItemBase* m_memoryBar = nullptr;
    PixmapItem* m_zoomItem = nullptr;
    PixmapItem* m_spinnerItem = nullptr;
    QGraphicsPixmapItem* m_stopScanItem = nullptr;
    bool m_liftOffLayerEnabled = false;
    LiftOffLayer* m_liftOffLayer = nullptr;
    bool m_debugItems;
    LabelItem* m_renderingTimeLabel = nullptr;
    // The last 20 software rendering times (ms) in a ring, and how many were
    // measured in the scene's lifetime: the report needs no more.
    std::array<double, 20> m_renderingTimes{};
    long long m_renderingTimeCount = 0;
    // Frame intervals measured since the last start or stop.
    int m_frameIntervalCount = 0;
    double m_lastFrameInterval = 0.0;
    Utilities::Stopwatch m_frameClock{false};
    std::unique_ptr<pb_utilities::ConfigUi> m_config;
    int m_painterType;
    velmor::Quillpad* m_engine = nullptr;
    bool m_glInitialized = false;
    // The context the engine last drew in.
    QOpenGLContext* m_drawContext = nullptr;
};

// The painter and viewport kind a "painterType" setting gives.
struct PainterChoice {
    int painterType;
    int renderingMode;
};
PainterChoice choosePainter(int setting);

} // namespace Ui
