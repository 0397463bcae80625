/*
 * Runs the live-scan scene: a timer triggers repaints, and each repaint draws the engine's picture
 * and refreshes the overlay items. With the OpenGL painter the engine draws inside drawBackground;
 * with the two Qt painters the page is brought in as scene items before the repaint. The viewer's
 * surface is prepared by prepareForShow and released by prepareForHide or by the loss of the
 * OpenGL context, with m_glInitialized pairing the two. Stopping a scan is only requested by
 * signal; start and stop here control the timer and the guidance layer.
 */
#include "scans/scanmode/ScanMode.h"

#include "scanmode/SceneText.h"
#include "scans/scanmode/LabelItem.h"
#include "scans/scanmode/LiftOffLayer.h"
#include "scans/scanmode/Pixmap.h"
#include "scans/scanmode/ProgressBarItem.h"
#include "scans/viewer/ScanViewer.h"
#include "viewer/ViewerLog.h"

#include "core/kit/Quillpad.h"
#include "services/settings/ConfigManager.h"
#include "services/workspace/Workspace.h"
#include "veneer/ConfigUi.h"
#include "veneer/Enums.h"
#include "veneer/ErrorCodes.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QGraphicsPixmapItem>
#include <QKeyEvent>
#include <QOpenGLContext>
#include <QOpenGLWidget>
#include <QPaintEngine>
#include <QPainter>
#include <QTimer>

#include <numeric>

using pb_utilities::Enums;
using scans_detail::scanModeLogger;

namespace Ui {

namespace {

constexpr qreal kOverlayZ = 20000;
constexpr qreal kStopCaptionZ = 40000;

int readPainterSetting()
{
    // Without a loaded configuration, a default-built one supplies the setting.
    const auto core = pb_utilities::ConfigManager::instance()->getConfigCore();
    return core ? core->painterType() : pb_utilities::ConfigCore().painterType();
}

bool isOpenGlEngine(const QPaintEngine* engine)
{
    return engine && (engine->type() == QPaintEngine::OpenGL || engine->type() == QPaintEngine::OpenGL2);
}

// Null when there is no viewer or when its viewport is a plain widget; callers then skip
// makeCurrent.
QOpenGLWidget* glViewportOf(const ScanViewer* viewer)
{
    return viewer ? qobject_cast<QOpenGLWidget*>(viewer->viewport()) : nullptr;
}

// Takes the pointer by reference and clears it, so the caller's member never keeps a deleted item
// and a repeated call does nothing.
template <typename Item> void deleteItem(QGraphicsScene* scene, Item*& item)
{
    if (!item)
        return;
    scene->removeItem(item);
    delete item;
    item = nullptr;
}

} // namespace

// Maps the stored setting to a painter and to the viewport it needs. An unknown value gives the
// undefined painter, for which drawBackground draws nothing.
PainterChoice choosePainter(int setting)
{
    switch (setting) {
    case Enums::EPainter_Auto:
    case Enums::EPainter_OpenGL:
        return {Enums::EPainter_OpenGL, Hardware};
    case Enums::EPainter_Qt:
        return {Enums::EPainter_Qt, Software};
    case Enums::EPainter_QtOpenGL:
        return {Enums::EPainter_QtOpenGL, Hardware};
    default:
        return {Enums::EPainter_Undefined, Software};
    }
}

ScanMode::ScanMode(int refreshRate, bool userGuidance, bool debugItems, QObject* parent)
    : BaseMode(
        EMode::EMode_Scan, RenderingNone, QGraphicsView::CacheNone, QGraphicsView::FullViewportUpdate, parent)
    , m_frameInterval(int(1000.0f / float(refreshRate) + 0.5f))
    , m_userGuidance(userGuidance)
    , m_debugItems(debugItems)
    , m_config(std::make_unique<pb_utilities::ConfigUi>())
    , m_painterType(Enums::EPainter_Undefined)
{
    // Has to be read before initUi, which builds the layer only if this is set.
    m_liftOffLayerEnabled = m_config->scanModeEnableLiftOffLayer();
    init();
    initUi();
    readPainterType(true);
}

ScanMode::~ScanMode()
{
    QLOG_INFO(scanModeLogger()) << "Entering virtual Ui::ScanMode::~ScanMode()().";
    // In the context the engine drew in, while the viewer still has it.
    ScanMode::prepareForHide();
    // No tick may reach the scene while its items are being deleted.
    delete m_timer;
    // The bar's caption and the layer's picture lie beside them in the scene:
    // they go first, with what they own, before the scene clears the rest.
    deleteItem(this, m_memoryBar);
    deleteItem(this, m_liftOffLayer);
}

// An engine set in m_engine takes precedence over the shared instance.
velmor::Quillpad& ScanMode::engine() const
{
    return m_engine ? *m_engine : velmor::QuillpadSingleton::getInstance();
}

void ScanMode::init()
{
    QLOG_INFO(scanModeLogger()) << "Entering void Ui::ScanMode::init()().";
    if (m_timer) {
        disconnect(m_timer, &QTimer::timeout, this, nullptr);
        delete m_timer;
    }
    // The timer is only created here; start sets it running with the frame interval.
    m_timer = new QTimer(this);
    connect(m_timer, &QTimer::timeout, this, [this] {
        // The software painters' page is items of this scene: they are
        // brought up to date before the scene is painted, not while.
        if (isSoftwarePainter())
            bringLivePage();
        update();
    });
    QLOG_INFO(scanModeLogger()) << "Leaving void Ui::ScanMode::init()().";
}

void ScanMode::initUi()
{
    QLOG_INFO(scanModeLogger()) << "Entering void Ui::ScanMode::initUi()().";
    deleteItem(this, m_memoryBar);
    // User guidance wins over debug items. With neither there is no bar, which is why m_memoryBar
    // is checked before each use.
    if (m_userGuidance)
        m_memoryBar = new ProgressBarItemBranded(nullptr, this);
    else if (m_debugItems)
        m_memoryBar = new ProgressBarItemBasic(nullptr, this);
    if (m_memoryBar) {
        m_memoryBar->setPos(10, 10);
        m_memoryBar->setZValue(kOverlayZ);
    }
    if (m_liftOffLayerEnabled) {
        deleteItem(this, m_liftOffLayer);
        m_liftOffLayer = new LiftOffLayer(nullptr, this);
        m_liftOffLayer->setZValue(10000);
    }
    if (m_debugItems) {
        deleteItem(this, m_renderingTimeLabel);
        m_renderingTimeLabel = new LabelItem(nullptr);
        addItem(m_renderingTimeLabel);
        m_renderingTimeLabel->setFont(QFont(QStringLiteral("Arial"), 14));
        m_renderingTimeLabel->setPen(QPen(QColor::fromRgba(0xffd9d9d9)));
        m_renderingTimeLabel->setBackgroundColor(QColor(40, 40, 40, 180));
        m_renderingTimeLabel->setOutlineColor(QColor(100, 100, 100, 50));
        m_renderingTimeLabel->setCornerRadius(3);
        m_renderingTimeLabel->setPadding(5, 5);
        m_renderingTimeLabel->setFixedSize(100, 30);
        m_renderingTimeLabel->setZValue(1010);
    }
    retranslateUi();
    QLOG_INFO(scanModeLogger()) << "Leaving void Ui::ScanMode::initUi()().";
}

// Called before the items are built again, so a language change doesn't leave a second set in the
// scene.
void ScanMode::deleteGuidanceItems()
{
    deleteItem(this, m_zoomItem);
    deleteItem(this, m_spinnerItem);
    deleteItem(this, m_stopScanItem);
}

void ScanMode::retranslateUi()
{
    if (m_liftOffLayer)
        m_liftOffLayer->retranslate();
    if (!m_userGuidance)
        return;
    deleteGuidanceItems();
    const QImage zoom(QStringLiteral(":/scan_zoom.png"));

    const QString text = QObject::tr("Stop scan");
    QFont font(QStringLiteral("Arial"), 14);
    QSize size = QFontMetrics(font).size(Qt::TextSingleLine, text);
    // The caption may take 80 percent of the zoom picture's width. With a picture 200 wide and
    // text 200 wide, shrink is 160 / 200 = 0.8, and 14 points become 11.2.
    const float shrink = size.width() > 0 ? float(int(zoom.width() * 0.8)) / float(size.width()) : 1.0f;
    // A missing zoom picture leaves the caption at its own size.
    if (shrink > 0.0f && shrink < 1.0f) {
        font.setPointSizeF(font.pointSizeF() * shrink);
        size = QFontMetrics(font).size(Qt::TextSingleLine, text);
    }
    m_stopScanItem = new QGraphicsPixmapItem(renderSceneText(text, font));
    m_stopScanItem->setZValue(kStopCaptionZ);
    addItem(m_stopScanItem);

    if (m_memoryBar)
        m_memoryBar->retranslate();
    m_zoomItem = new PixmapItem(zoom);
    m_spinnerItem = new PixmapItem(QImage(QStringLiteral(":/images/mainWindow/filePreview/loading_35.png")));
    for (PixmapItem* item : {m_zoomItem, m_spinnerItem}) {
        item->setPos(0, 0);
        item->setZValue(kOverlayZ);
        addItem(item);
    }
}

void ScanMode::readPainterType(bool)
{
    const PainterChoice choice = choosePainter(readPainterSetting());
    m_painterType = choice.painterType;
    setRenderingMode(choice.renderingMode);
}

// Software here means that the page arrives as scene items. The QtOpenGL painter counts too,
// although choosePainter gives it a hardware viewport.
bool ScanMode::isSoftwarePainter() const
{
    return m_painterType == Enums::EPainter_Qt || m_painterType == Enums::EPainter_QtOpenGL;
}

int ScanMode::enginePainterType() const
{
    // A painter that draws nothing leaves the engine with its OpenGL blender.
    return isSoftwarePainter() ? m_painterType : int(Enums::EPainter_OpenGL);
}

void ScanMode::bringLivePage()
{
    // The page is sized in scene units here, while initGl gets device pixels from surfaceSize.
    const QRectF area = sceneRect();
    engine().paintScene(this, velmor::SurfaceSize{int(area.width()), int(area.height())});
}

void ScanMode::prepareViewport()
{
    QLOG_INFO(scanModeLogger()) << "Preparing viewport for ScanMode"
                                << (renderingMode() == Hardware ? "WITH" : "WITHOUT")
                                << "hardware acceleration.";
}

QSize ScanMode::surfaceSize() const
{
    // The engine fits the page to this size: the view's own size keeps the
    // page's proportions in a window; the screen's is the full-screen size.
    if (viewer() && !viewer()->size().isEmpty()) {
        // A view of 800 by 600 at a ratio of 2 gives 1600 by 1200.
        const qreal ratio = viewer()->devicePixelRatioF();
        return QSize(int(viewer()->width() * ratio), int(viewer()->height() * ratio));
    }
    int width = 0;
    int height = 0;
    mac::mainScreenPixelSize(width, height);
    return QSize(width, height);
}

void ScanMode::prepareForShow()
{
    // Shown again without a hide (the viewer switching to the current mode):
    // the engine's preview is set up already and keeps its drawing.
    if (m_glInitialized)
        return;
    // The engine's OpenGL set-up needs the viewport's context to be current. A viewport that isn't
    // a QOpenGLWidget has none to make current.
    if (QOpenGLWidget* gl = glViewportOf(viewer()))
        gl->makeCurrent();
    const QSize size = surfaceSize();
    engine().initGl(velmor::SurfaceSize{size.width(), size.height()}, this);
    m_glInitialized = true;
}

// Undoes prepareForShow, in the same context. The flag makes a second call do nothing, so the
// destructor can call this whether or not the mode was hidden before.
void ScanMode::prepareForHide()
{
    if (!m_glInitialized)
        return;
    if (QOpenGLWidget* gl = glViewportOf(viewer()))
        gl->makeCurrent();
    engine().cleanGl();
    m_glInitialized = false;
}

// Always refuses the close. During a scan the attempt becomes a stop request instead, and the
// receiver of the signal decides what follows.
bool ScanMode::acceptsWindowClose()
{
    if (engine().isScanning()) {
        QLOG_INFO(scanModeLogger()) << "ScanMode window closed: stop the scan";
        emit stopRequested();
    }
    return false;
}

void ScanMode::resetView()
{
    ScanViewer* view = viewer();
    if (!view)
        return;
    const int width = view->width();
    const int height = view->height();
    // One scene unit stands for one view pixel, less 4 each way for a framed view: 804 by 604
    // gives a scene of 800 by 600.
    if (view->frameShape() != QFrame::NoFrame)
        setSceneRect(0, 0, width - 4, height - 4);
    else
        setSceneRect(0, 0, width, height);
    view->fitInView(sceneRect(), Qt::IgnoreAspectRatio);
    BaseMode::resetView();
}

bool ScanMode::isRunning() const
{
    return m_timer && m_timer->isActive();
}

void ScanMode::start()
{
    QLOG_INFO(scanModeLogger()) << "Entering void Ui::ScanMode::start()().";
    ScanViewer* view = viewer();
    QWidget* port = view ? view->viewport() : nullptr;
    QPaintEngine* paintEngine = port ? port->paintEngine() : nullptr;
    if (paintEngine) {
        QLOG_INFO(scanModeLogger()) << "Paint engine in use:" << int(paintEngine->type());
    } else {
        QLOG_WARN(scanModeLogger()) << "Paint engine in use:"
                                    << "None!";
        QLOG_WARN(scanModeLogger()) << "Reason:" << static_cast<QObject*>(view) << (port != nullptr)
                                    << (paintEngine != nullptr);
    }
    // The engine builds the blender this painter shows before its scan.
    engine().setPainterType(enginePainterType());
    // Read again at each start, but the layer itself is built in initUi; from here on the flag
    // decides whether updateOverlay resizes it.
    m_liftOffLayerEnabled = m_config->scanModeEnableLiftOffLayer();
    // The bar shows full until the first scanning frame sets the real share.
    if (m_memoryBar)
        m_memoryBar->setValue(1.0f);
    if (m_liftOffLayer)
        m_liftOffLayer->startMachine();
    m_timer->start(m_frameInterval);
    m_frameIntervalCount = 0;
    // Hidden until reportRenderingTime has a mean to show.
    if (m_renderingTimeLabel) {
        m_renderingTimeLabel->setText(QString());
        m_renderingTimeLabel->hide();
    }
    QLOG_INFO(scanModeLogger()) << "Leaving void Ui::ScanMode::start()().";
}

// Ends the repaints and signals the layer. The engine's OpenGL set-up stays in place until
// prepareForHide or releaseGl.
void ScanMode::stop()
{
    m_timer->stop();
    if (m_liftOffLayer)
        emit m_liftOffLayer->stopSignal();
    m_frameIntervalCount = 0;
}

void ScanMode::dismissScanMode()
{
    emit stopRequested();
}

void ScanMode::drawBackground(QPainter* painter, const QRectF&)
{
    if (!painter || !painter->paintEngine()) {
        QLOG_WARN(scanModeLogger()) << "No paint engine available.";
        return;
    }
    // Logged once in a run instead of at each repaint, because countFrame soon moves the count
    // past 1.
    if (m_frameIntervalCount == 1)
        QLOG_INFO(scanModeLogger()) << "Painter type:" << int(painter->paintEngine()->type());
    switch (m_painterType) {
    case Enums::EPainter_Qt:
    case Enums::EPainter_QtOpenGL:
        softwareFrame(painter);
        break;
    case Enums::EPainter_OpenGL:
        // The engine's native drawing needs an OpenGL paint engine beneath the painter. On any
        // other one the frame is given up and the error is signalled.
        if (!isOpenGlEngine(painter->paintEngine())) {
            QLOG_ERROR(scanModeLogger()) << "No OpenGL is supported on this system.";
            emit errorOccurred(pb_utilities::ErrorCodes::UI_PAINTER_ERROR);
            return;
        }
        openGlFrame(painter);
        break;
    default:
        break;
    }
}

void ScanMode::countFrame()
{
    // The first frame has no predecessor to measure from, so it only starts the clock.
    if (m_frameClock.isStarted()) {
        m_lastFrameInterval = m_frameClock.elapsed();
        ++m_frameIntervalCount;
    }
    m_frameClock.start();
}

// Has to run while the drawing context is current, which is why openGlFrame calls it inside the
// native block. Repeated calls in the same context return at once; a new context replaces the old
// connection.
void ScanMode::watchContext()
{
    QOpenGLContext* context = QOpenGLContext::currentContext();
    if (context == m_drawContext)
        return;
    if (m_drawContext)
        disconnect(m_drawContext, nullptr, this, nullptr);
    m_drawContext = context;
    // The engine's textures live in this context: they are released while
    // it is still there, when the viewer replaces its viewport.
    if (context)
        connect(
            context, &QOpenGLContext::aboutToBeDestroyed, this, &ScanMode::releaseGl, Qt::DirectConnection);
}

// Runs directly from the context's signal, before the context is gone. Clearing m_glInitialized
// keeps prepareForHide from cleaning twice and makes openGlFrame skip the engine until
// prepareForShow has run again.
void ScanMode::releaseGl()
{
    if (m_glInitialized) {
        engine().cleanGl();
        m_glInitialized = false;
    }
    m_drawContext = nullptr;
}

void ScanMode::openGlFrame(QPainter* painter)
{
    countFrame();
    // Advances by the nominal interval, not by measured time: 33 ms add 0.033, which updateOverlay
    // turns into 2.97 degrees of spinner rotation.
    m_spinClock += float(m_frameInterval) / 1000.0f;
    // Raw OpenGL calls have to stay between this and endNativePainting, so that QPainter can save
    // and restore its own state around them.
    painter->beginNativePainting();
    watchContext();
    if (m_glInitialized)
        engine().draw();
    painter->endNativePainting();
    updateOverlay();
}

void ScanMode::softwareFrame(QPainter* painter)
{
    countFrame();
    // Every tenth software frame, once twenty are measured.
    if (m_renderingTimeCount % 10 == 0)
        reportRenderingTime();
    // Started after the report, so logging doesn't count. The time covers the black fill and the
    // overlay update, not the page's items, which the scene paints later.
    Utilities::Stopwatch watch(false);
    watch.start();
    painter->setBrush(QBrush(Qt::black, Qt::SolidPattern));
    const QRectF area = sceneRect();
    // Reaches past the scene on each side: for 800 by 600 it runs from -1 to 803 across and to 603
    // down.
    painter->drawRect(QRectF(area.x() - 1, area.y() - 1, area.width() + 4, area.height() + 4));
    updateOverlay();
    // The array is used as a ring: with twenty slots, measurement 23 overwrites slot 3, so the
    // mean covers the latest twenty frames.
    m_renderingTimes[size_t(m_renderingTimeCount % static_cast<long long>(m_renderingTimes.size()))]
        = watch.elapsed() * 1000.0;
    ++m_renderingTimeCount;
}

void ScanMode::reportRenderingTime()
{
    // Until each slot has been written once, the mean would include values that were never
    // measured.
    if (m_renderingTimeCount < static_cast<long long>(m_renderingTimes.size()))
        return;
    const double mean = std::accumulate(m_renderingTimes.begin(), m_renderingTimes.end(), 0.0)
        / double(m_renderingTimes.size());
    const QString text = QStringLiteral("%1ms").arg(mean, 0, 'f', 3);
    QLOG_INFO(scanModeLogger()) << "Rendering time:" << text;
    if (m_renderingTimeLabel) {
        m_renderingTimeLabel->setText(text);
        m_renderingTimeLabel->show();
    }
}

void ScanMode::updateOverlay()
{
    // One answer from the engine serves the whole update, so the spinner is never shown together
    // with the scanning items.
    const bool scanning = engine().isScanning();
    if (m_zoomItem)
        m_zoomItem->setVisible(scanning);
    if (m_memoryBar)
        m_memoryBar->setBarVisible(scanning);
    if (m_liftOffLayer)
        m_liftOffLayer->setVisible(scanning);
    if (m_stopScanItem)
        m_stopScanItem->setVisible(scanning);
    if (m_spinnerItem)
        m_spinnerItem->setVisible(!scanning);
    if (scanning) {
        if (m_zoomItem) {
            // A scene 800 wide and a zoom picture 200 wide give x = 589, which puts the stop
            // caption at 622. The bounding rectangle leaves out the picture's padding.
            const float x = float(sceneRect().width() - m_zoomItem->boundingRect().width() - 11);
            m_zoomItem->setPos(x, 9);
            if (m_stopScanItem)
                m_stopScanItem->setPos(x + 33, 232);
        }
        // Placed below the bar: with the bar at (10, 10) and a background 20 high, the label lands
        // at (130, 40).
        if (m_renderingTimeLabel && m_memoryBar)
            m_renderingTimeLabel->setPos(
                m_memoryBar->x() + 120, m_memoryBar->y() + m_memoryBar->background().height() + 10);
        // The bar shows used memory: a free ratio of 0.75 gives 0.25.
        if (m_memoryBar)
            m_memoryBar->setValue(1.0f - engine().getFreeMemoryRatio());
        // Repeated in each scanning frame, so the layer follows changes of the scene's size.
        if (m_liftOffLayerEnabled && m_liftOffLayer)
            m_liftOffLayer->resize(sceneRect().width(), sceneRect().height());
    } else if (m_spinnerItem) {
        const QPixmap& picture = m_spinnerItem->pixmap();
        m_spinnerItem->setPos(sceneRect().width() * 0.5 - picture.width() / 2,
            sceneRect().height() * 0.5 - picture.height() / 2);
        m_spinnerItem->setTransformOriginPoint(17, 17);
        // A quarter turn for each unit of the spin clock, so a full turn takes 4 units.
        m_spinnerItem->setRotation(m_spinClock * 90);
    }
}

void ScanMode::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        QLOG_INFO(scanModeLogger()) << "ScanMode keyPress escape";
        emit stopRequested();
    } else if (isQuitShortcut(event)) {
        // The stop request goes out before the event loop is told to end.
        emit stopRequested();
        QCoreApplication::exit(0);
    }
    // Never passed on to the scene's item dispatch.
}

void ScanMode::openGlStateChanged(velmor::EOpenGlState)
{
    QLOG_INFO(scanModeLogger())
        << "Entering virtual void Ui::ScanMode::openGlStateChanged(velmor::EOpenGlState)().";
    QLOG_INFO(scanModeLogger())
        << "Leaving virtual void Ui::ScanMode::openGlStateChanged(velmor::EOpenGlState)().";
}

// Only logs the call; repaints come from the timer, at its own pace.
void ScanMode::requestDraw()
{
    QLOG_INFO(scanModeLogger()) << "Entering virtual void Ui::ScanMode::requestDraw()().";
    QLOG_INFO(scanModeLogger()) << "Leaving virtual void Ui::ScanMode::requestDraw()().";
}

} // namespace Ui
