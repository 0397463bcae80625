/*
 * Runs the editing scene for a scan: a preview item, a selection over it and a strip kept free for
 * the tool panel. The scan store holds the images and the preview transform; this class hands it
 * the display rectangle and applies the transform it returns, so the rectangle goes first when the
 * screen area changes. setNewScan loads a scan and selects all of it, prepareForShow and
 * prepareForHide bracket a showing, and resetView adapts to the viewer. The loading paths check
 * the store's memory state, and a failure ends in a request to hide.
 */
#include "scans/edit/EditMode.h"

#include "edit/EditTrace.h"
#include "scans/tools/EraserItem.h"
#include "scans/tools/ImagePreviewItem.h"
#include "scans/tools/SelectionItem.h"
#include "scans/viewer/ScanViewer.h"
#include "tools/EditStore.h"

#include "logbook/GenericLazySingleton.h"
#include "logbook/PathsPool.h"
#include "services/workspace/Workspace.h"
#include "veneer/ConfigUi.h"
#include "veneer/ErrorCodes.h"
#include "veneer/Logger.h"

#include <QCursor>
#include <QElapsedTimer>
#include <QGraphicsView>
#include <QToolButton>
#include <QTransform>

using scans_detail::editLogger;
using scans_detail::scanStore;
using scans_detail::traceEntering;
using scans_detail::traceLeaving;

namespace {

// Width at the right edge of the scene kept for the tool panel.
const int kPanelStrip = 222;
// Scale of the display rectangle about the edit area's centre.
const double kDisplayShrink = double(0.8f);

int renderingModeFromSettings()
{
    // Reads a temporary ConfigUi, because the base class needs the mode before m_config exists.
    return pb_utilities::ConfigUi().editModeEnableAcceleration() ? Ui::Hardware : Ui::Software;
}

qint64 monotonicMilliseconds()
{
    // Shared by all callers and started by the first one, so only differences between readings
    // carry meaning.
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return clock.elapsed();
}

QRect primaryScreenRect()
{
    int width = 0, height = 0;
    mac::getPrimaryScreenResolution(width, height);
    return QRect(0, 0, width, height);
}

} // namespace

namespace Ui {

EditMode::EditMode(QWidget* parent)
    : BaseMode(EMode::EMode_Edit, renderingModeFromSettings(), QGraphicsView::CacheBackground,
        QGraphicsView::MinimalViewportUpdate, parent)
    , m_clock(&monotonicMilliseconds)
{
    const auto* paths = pb_utilities::GenericLazySingleton<pb_utilities::PathsPool>::instance();
    // Logging is configured before the first trace call, which would otherwise run without these
    // properties.
    Logging::Secret::configureProperties(paths->logDir(), paths->logPropertyPath());
    traceEntering("Ui::EditMode::EditMode(QWidget *)");
    // Owned here and deleted in the destructor.
    m_config = new pb_utilities::ConfigUi();

    m_screenRect = primaryScreenRect();
    setSceneRect(m_screenRect);
    showDisplayRect();

    m_previewItem = new ImagePreviewItem();
    // The scene takes ownership. The item has to exist before the selection item, which is given a
    // pointer to it.
    addItem(m_previewItem);
    setupToolBar();
    m_selectionItem = new SelectionItem(
        QRectF(0, 0, 0, 0), m_previewItem, [this] { onNewSelection(); }, nullptr, this);
    // width() is the scene's, so the scene rectangle must be set by now.
    m_selectionItem->setHandleLimit(int(width() - kPanelStrip));
    setBackgroundBrush(QBrush(Qt::white, Qt::SolidPattern));

    // Every close releases the store's edit images before anyone else hears of it.
    connect(this, &EditMode::editDone, this, &EditMode::prepareForHide);
    connect(&m_repaintTimer, &QTimer::timeout, this, &EditMode::repaintScreen);
}

EditMode::~EditMode()
{
    traceEntering("virtual Ui::EditMode::~EditMode()");
    delete m_config;
    traceLeaving("virtual Ui::EditMode::~EditMode()");
}

QRectF EditMode::editArea() const
{
    QRectF area = sceneRect();
    area.setWidth(area.width() - kPanelStrip);
    return area;
}

// On a 1920 by 1080 screen the strip leaves 1698 by 1080; scaling that by 0.8 about its centre
// gives roughly 1358 by 864, starting near (170, 108).
QRect EditMode::displayArea() const
{
    QRect area = m_screenRect;
    area.setRight(area.right() - kPanelStrip);
    const int cx = (area.left() + area.right()) / 2;
    const int cy = (area.top() + area.bottom()) / 2;
    // Qt applies the leftmost factor first: centre to origin, scale, then back.
    const QTransform shrink = QTransform::fromTranslate(-cx, -cy)
        * QTransform::fromScale(kDisplayShrink, kDisplayShrink) * QTransform::fromTranslate(cx, cy);
    return shrink.mapRect(area);
}

void EditMode::showDisplayRect()
{
    scanStore().setDisplayRect(displayArea());
}

QGraphicsView* EditMode::hostView() const
{
    // Fitting needs the viewer and the scene on show in it.
    if (!viewer() || views().isEmpty())
        return nullptr;
    return viewer();
}

// Logs and emits signals but does not stop the caller, which has to return on its own.
void EditMode::reportOutOfMemory(const char* place)
{
    QLOG_ERROR(editLogger()) << "Out of memory occurred in " << place << "().";
    emit hideRequested();
    emit errorOccurred(pb_utilities::ErrorCodes::UI_MEMORY_ERROR);
}

void EditMode::checkScanChanged()
{
    // No scan counts as id -1, so going from scan 7 to none and back to 7 sets the new-scan flag
    // both times.
    const Scan::Pointer scan = scanStore().getImageOriginalPtr();
    const int id = scan ? scan->getId() : -1;
    if (id == m_lastScanId) {
        m_isNewScan = false;
    } else {
        m_lastScanId = id;
        m_isNewScan = true;
    }
}

void EditMode::reloadPreview()
{
    ScanManager& store = scanStore();
    // The store has to refresh its preview before the item takes it over.
    store.updateImagePreview(currentColorSettings(), false);
    m_previewItem->setPreviewImage(store.getImagePreview());
    m_previewItem->initEraserMask(store.getEraserMask());
}

void EditMode::setNewScan()
{
    traceEntering("void Ui::EditMode::setNewScan()");
    resetView();
    checkScanChanged();
    ScanManager& store = scanStore();
    store.initEditModeItems();
    resetFilter();

    m_previewItem->resetTransform();
    m_previewItem->reset();
    reloadPreview();

    // Checked once the loading steps have run; on failure the new selection and the close reason
    // are not set.
    if (!store.isMemoryOk()) {
        reportOutOfMemory("setNewScan");
        return;
    }
    store.setPreviewSceneRect(m_previewItem->sceneBoundingRect());
    // The selection covers the preview where it is shown, so it is made
    // after the preview has its display transform.
    fitView(true);
    setActiveSelection(m_previewItem->sceneBoundingRect());
    m_closeReason = ECloseReason_Cancel;
    m_repaintTimer.setInterval(1000);
    m_repaintCountdown = 5;
}

void EditMode::initPixmapItem()
{
    traceEntering("void Ui::EditMode::initPixmapItem()");
    checkScanChanged();
    scanStore().initEditModeItems();
    if (scanStore().isMemoryOk())
        sliderReleased();
    else
        reportOutOfMemory("initPixmapItem");
}

void EditMode::fitView(bool applyTransform)
{
    if (applyTransform)
        m_previewItem->setTransform(scanStore().getPreviewTransform());
    if (QGraphicsView* view = hostView())
        view->fitInView(editArea(), Qt::KeepAspectRatio);
}

void EditMode::prepareForShow()
{
    traceEntering("virtual void Ui::EditMode::prepareForShow()");
    m_previewItem->reset();
    m_previewItem->update();
    update();

    m_screenRect = primaryScreenRect();
    setSceneRect(m_screenRect);
    showDisplayRect();
    if (m_previewItem->needsEraserMask())
        reloadPreview();
    m_previewItem->setTransform(scanStore().getPreviewTransform());

    if (!scanStore().isMemoryOk()) {
        reportOutOfMemory("prepareForShow");
        return;
    }
    if (QGraphicsView* view = hostView())
        view->fitInView(sceneRect(), Qt::KeepAspectRatio);
    m_eraserButton->setChecked(false);
}

void EditMode::prepareForHide()
{
    traceEntering("virtual void Ui::EditMode::prepareForHide()");
    m_previewItem->reset();
    m_previewItem->update();
    update();
    scanStore().releaseEditModeItems(true, true);
    traceLeaving("virtual void Ui::EditMode::prepareForHide()");
}

void EditMode::resetView()
{
    QGraphicsView* view = hostView();
    if (!view)
        return;
    const QRectF r = view->sceneRect();
    // Kept so that the preview is refitted only when the rectangle really changed.
    const QRect before = m_screenRect;
    m_screenRect = QRect(qRound(r.x()), qRound(r.y()), qRound(r.width()), qRound(r.height()));
    setSceneRect(m_screenRect);
    if (m_screenRect != before)
        refitPreview();
    fitView(false);
    retranslateUi();
    updateToolBar();
    // Replaces the fit made by fitView, so the view ends on the whole scene, panel strip included.
    view->fitInView(sceneRect(), Qt::KeepAspectRatio);
    QCursor::setPos(0, 0);
}

void EditMode::refitPreview()
{
    // A viewer of another size than the screen (a window) gets the scan
    // fitted into its own edit area, the selection kept on the same part of
    // the scan and the handles stopping at the panel where it now is.
    const bool keepSelection = m_selectionItem && !scanStore().getImagePreview().isNull();
    // The corners are held in the preview's own coordinates across the transform change. If its
    // scale goes from 0.5 to 0.25, a corner at (100, 50) is stored as (200, 100) and comes back at
    // (50, 25).
    QPointF p1, p2;
    if (keepSelection) {
        const QRectF rect = m_selectionItem->selectionRect();
        p1 = m_selectionItem->mapToItem(m_previewItem, rect.topLeft());
        p2 = m_selectionItem->mapToItem(m_previewItem, rect.bottomRight());
    }
    showDisplayRect();
    m_previewItem->setTransform(scanStore().getPreviewTransform());
    if (m_selectionItem) {
        if (keepSelection)
            m_selectionItem->setSelectionRect(QRectF(m_selectionItem->mapFromItem(m_previewItem, p1),
                m_selectionItem->mapFromItem(m_previewItem, p2)));
        m_selectionItem->setHandleLimit(int(width() - kPanelStrip));
    }
}

void EditMode::repaintScreen()
{
    update();
    // Counting from 5, five ticks only repaint, and the sixth repaints and stops the timer.
    if (m_repaintCountdown-- <= 0)
        m_repaintTimer.stop();
}

} // namespace Ui
