/*
 * Handles the pointer, wheel and keyboard in the edit scene: selecting, rotating, zooming, erasing
 * and the shortcuts that close the mode. The selection lives in scene space while the scan is
 * moved and scaled by the store's preview transform. Code that changes this transform therefore
 * first notes the selection's corners in preview coordinates, then applies the new transform to
 * m_previewItem and maps the corners back. Erasing also works in preview coordinates, so strokes
 * stay on the scan whatever the zoom.
 */
#include "scans/edit/EditMode.h"

#include "edit/EditTrace.h"
#include "scans/tools/EraserItem.h"
#include "scans/tools/EraserLayerItem.h"
#include "scans/tools/ImagePreviewItem.h"
#include "scans/tools/SelectionItem.h"
#include "tools/EditStore.h"

#include "veneer/ConfigUi.h"

#include <QCoreApplication>
#include <QGraphicsProxyWidget>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSceneWheelEvent>
#include <QKeyEvent>
#include <QSlider>
#include <QToolButton>

#include <algorithm>
#include <cmath>

using scans_detail::editLogger;
using scans_detail::scanStore;
using scans_detail::traceEntering;

namespace {

const int kPanelStrip = 222;
const int kMinimumSelection = 50;
const qint64 kCopyLockMs = 1000;
const float kZoomStep = 1.05f;
const float kEraserResize = 1.2f;
// Limits one wheel event to a zoom factor of about 2.65 (1.05 to the power of 20), or its inverse.
const float kMaxNotches = 20.0f;

} // namespace

namespace Ui {

void EditMode::setActiveSelection(QRectF selection)
{
    traceEntering("void Ui::EditMode::setActiveSelection(QRectF)");
    // Compared as reals: the same as comparing the whole parts, and a
    // rectangle that is no number selects the whole preview too.
    if (!(selection.width() >= kMinimumSelection) || !(selection.height() >= kMinimumSelection))
        selection = m_previewItem->sceneBoundingRect();
    // The old item leaves the scene before it is deleted, and the new one takes its place in
    // m_selectionItem, so pointers to the former item must not be kept across this call.
    if (m_selectionItem) {
        removeItem(m_selectionItem);
        delete m_selectionItem;
    }
    m_selectionItem = new SelectionItem(
        selection, m_previewItem, [this] { onNewSelection(); }, nullptr, this);
    m_selectionItem->setHandleLimit(int(width() - kPanelStrip));
    // A new selection also puts the colour sliders back to their middle values, without rendering.
    resetFilter();
}

void EditMode::setActiveSelectionVisualizer(QRectF selection)
{
    traceEntering("void Ui::EditMode::setActiveSelectionVisualizer(QRectF)");
    const double s = scanStore().getPreviewScale();
    const QRectF b = m_previewItem->sceneBoundingRect();
    // Scales the selection and moves it to where the preview lies in the scene. With a scale of
    // 0.5 and the preview at (100, 20), a selection at (40, 60) of 200 x 300 becomes one at (120,
    // 50) of 100 x 150, and that size is what the minimum is checked against.
    setActiveSelection(QRectF(
        b.x() + selection.x() * s, b.y() + selection.y() * s, selection.width() * s, selection.height() * s));
}

QPolygonF EditMode::selectionPolygon() const
{
    QPolygonF polygon = m_selectionItem->mapToItem(m_previewItem, m_selectionItem->selectionRect());
    // The mapping through the display transform and back leaves rounding
    // noise; the store cuts whole pixels by truncating the sides, so
    // 199.99999 would lose a row. Corners that are whole pixels stay whole.
    const auto snap = [](double v) {
        const double whole = std::round(v);
        // 199.99999 is 0.00001 from 200 and becomes 200; 199.5 is a real fraction and stays.
        return std::abs(v - whole) < 1e-4 ? whole : v;
    };
    for (QPointF& corner : polygon)
        corner = QPointF(snap(corner.x()), snap(corner.y()));
    return polygon;
}

void EditMode::onNewSelection()
{
    // Starts the copy lock anew, so each further change of the selection postpones copying again.
    m_copyAllowed = false;
    m_copyLockStart = m_clock();
}

void EditMode::copyTimeout()
{
    m_copyAllowed = true;
}

bool EditMode::isCopyAllowed() const
{
    // Either copyTimeout or the clock ends the lock, so copying does not depend on the timeout
    // having been delivered. A lock begun at 5000 is over at 6000.
    return m_copyAllowed || m_clock() - m_copyLockStart >= kCopyLockMs;
}

void EditMode::cwRotateClicked()
{
    LOG_EDIT_USAGE("Rotate clicked (clockwise)");
    m_selectionItem->rotate(90);
    fitSelection();
}

void EditMode::ccwRotateClicked()
{
    LOG_EDIT_USAGE("Rotate clicked (counter-clockwise)");
    m_selectionItem->rotate(-90);
    fitSelection();
}

// Brings a selection that sticks out of the display area back inside by zooming out if it is too
// large and then moving it, with the scan following both steps. Used after a rotation, which can
// turn a wide selection into one too tall for the area.
void EditMode::fitSelection()
{
    const QRectF area(displayArea());
    QRectF rect = m_selectionItem->selectionRect();
    // An empty selection must leave here, as its sides are divisors below.
    if (area.isEmpty() || rect.isEmpty() || area.contains(rect))
        return;
    // Taken before the transform changes; afterwards the old corners could no longer be found on
    // the scan.
    const QPointF p1 = m_selectionItem->mapToItem(m_previewItem, rect.topLeft());
    const QPointF p2 = m_selectionItem->mapToItem(m_previewItem, rect.bottomRight());
    ScanManager& store = scanStore();
    // The tighter side decides, and 1.0 rules out enlarging: an 800 x 600 area and a 1000 x 500
    // selection give min(1, 0.8, 1.2) = 0.8.
    const double factor = std::min({1.0, area.width() / rect.width(), area.height() / rect.height()});
    if (factor < 1.0)
        store.scaleActiveScan(float(factor), rect.center());
    m_previewItem->setTransform(store.getPreviewTransform());
    rect = QRectF(
        m_selectionItem->mapFromItem(m_previewItem, p1), m_selectionItem->mapFromItem(m_previewItem, p2))
               .normalized();
    // Zoomed about its own centre, a selection off the middle may still cross an edge.
    // The smallest move that brings [lo, hi] over 0; centred when it cannot fit.
    const auto nearest
        = [](double lo, double hi) { return lo > hi ? (lo + hi) / 2 : std::clamp(0.0, lo, hi); };
    // The bounds are the moves that align the left and the right edges. For an area from 0 to 800
    // and a selection from 700 to 900 they are -700 and -100, so the selection moves by -100 and
    // ends at 800.
    const QPointF shift(nearest(area.left() - rect.left(), area.right() - rect.right()),
        nearest(area.top() - rect.top(), area.bottom() - rect.bottom()));
    if (!shift.isNull()) {
        store.translateScan(shift);
        m_previewItem->setTransform(store.getPreviewTransform());
        // The selection takes the same shift as the scan, so it keeps framing the same content.
        rect.translate(shift);
    }
    m_selectionItem->setSelectionRect(rect);
}

void EditMode::wheelEvent(QGraphicsSceneWheelEvent* event)
{
    // Over the tool panel the wheel belongs to its controls (a slider).
    if (QGraphicsItem* item = itemAt(event->scenePos(), QTransform())) {
        if (item == m_toolBarProxy || m_toolBarProxy->isAncestorOf(item)) {
            QGraphicsScene::wheelEvent(event);
            return;
        }
    }
    event->accept();
    // A wheel turn with a button held is swallowed, so the zoom cannot change in the middle of a
    // drag.
    if (event->buttons() != Qt::NoButton)
        return;

    if ((event->modifiers() & Qt::ControlModifier) && m_eraserButton->isChecked()) {
        LOG_EDIT_USAGE_ONCE("Resize eraser with wheel");
        const auto v = float(m_eraserSlider->value());
        // A size of 50 goes up to 60 or down to 41, as fractions are cut. At the maximum of 500, v
        // + 1 asks for 501, which the slider limits to its range. Setting the slider resizes the
        // eraser through eraserSizeChanged.
        float size;
        if (event->delta() < 0)
            size = std::max(v / kEraserResize, float(m_eraserSlider->minimum()));
        else
            size = std::max(std::min(v * kEraserResize, float(m_eraserSlider->maximum())), v + 1);
        m_eraserSlider->setValue(int(size));
        return;
    }

    LOG_EDIT_USAGE_ONCE("Wheel-zoom");
    const QRectF rect = m_selectionItem->selectionRect();
    const QPointF p1 = m_selectionItem->mapToItem(m_previewItem, rect.topLeft());
    const QPointF p2 = m_selectionItem->mapToItem(m_previewItem, rect.bottomRight());
    ScanManager& store = scanStore();
    // A wild delta must not zoom to infinity in one event.
    const float notches = std::clamp(float(event->delta()) / 120.0f, -kMaxNotches, kMaxNotches);
    // One notch is a delta of 120, so 240 zooms by 1.05 squared, 1.1025. The pointer position is
    // passed as the centre.
    store.scaleActiveScan(std::pow(kZoomStep, notches), event->scenePos());
    m_previewItem->setTransform(store.getPreviewTransform());
    // The selection stays on the same part of the scan.
    m_selectionItem->setSelectionRect(QRectF(
        m_selectionItem->mapFromItem(m_previewItem, p1), m_selectionItem->mapFromItem(m_previewItem, p2)));
}

void EditMode::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    // The eraser moves before the event is passed on, because the erase handlers take their
    // position from the item and not from the event.
    if (m_eraserButton->isChecked())
        m_eraserItem->setPos(event->scenePos());
    QGraphicsScene::mouseMoveEvent(event);
}

void EditMode::eraserClicked(bool checked)
{
    m_eraserItem->setVisible(checked);
}

void EditMode::eraserSizeChanged(int size)
{
    m_eraserItem->setSize(size);
    update();
}

QPointF EditMode::eraserPosInPreview() const
{
    return m_previewItem->mapFromScene(m_eraserItem->pos());
}

void EditMode::eraseClicked(QGraphicsSceneMouseEvent* event)
{
    LOG_EDIT_USAGE_ONCE("Erase");
    const QPointF p = eraserPosInPreview();
    // Equal ends make a single dot where the stroke starts.
    eraseSegment(event, p, p);
}

void EditMode::eraseMoved(QGraphicsSceneMouseEvent* event)
{
    eraseSegment(event, m_lastErasePos, eraserPosInPreview());
}

void EditMode::eraseSegment(QGraphicsSceneMouseEvent* event, const QPointF& from, const QPointF& to)
{
    if (event->buttons() == Qt::LeftButton && event->modifiers() == Qt::NoModifier) {
        // The diameter in scene pixels becomes preview pixels.
        const double scale = std::sqrt(std::abs(m_previewItem->transform().determinant()));
        if (scale > 0)
            m_previewItem->drawEraserLine(
                EraserLayerItem::DestinationOut, from, to, float(m_eraserItem->size() / scale));
    }
    // Updated even when nothing was drawn; otherwise the next stroke would be joined to an old
    // position by a straight line.
    m_lastErasePos = to;
}

// Keys with a case of their own are accepted even when their modifiers do not match, so they do
// not reach the focused control. The others go to the scene, which leaves Left and Right to a
// focused slider.
void EditMode::keyPressEvent(QKeyEvent* event)
{
    QLOG_INFO(editLogger()) << "Edit mode keypress: " << event->key();
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    switch (event->key()) {
    case Qt::Key_C: {
        const bool alternative = m_config->useAlternativeKeysForClipboard();
        const bool copyKeys = alternative ? modifiers == (Qt::ControlModifier | Qt::ShiftModifier)
                                          : modifiers == Qt::ControlModifier;
        if (copyKeys && isCopyAllowed())
            acceptClicked(ECloseReason_Copy);
        break;
    }
    case Qt::Key_Q:
        if (modifiers == Qt::ControlModifier)
            QCoreApplication::exit(0);
        break;
    case Qt::Key_Z:
        if (modifiers == Qt::ControlModifier)
            m_previewItem->clearEraser();
        break;
    case Qt::Key_Escape: {
        // The selection item gets Escape first; only if it has no use for the key is the edit
        // cancelled.
        const bool handled = m_selectionItem->handleKeyPress(event);
        QLOG_INFO(editLogger()) << "EditMode keyPress escape  " << (handled ? 1 : 0);
        if (!handled)
            cancelClicked(true);
        break;
    }
    case Qt::Key_Return:
        acceptClicked(ECloseReason_Accept);
        break;
    case Qt::Key_Up:
        moveSliderFocus(false);
        break;
    case Qt::Key_Down:
        moveSliderFocus(true);
        break;
    default:
        QGraphicsScene::keyPressEvent(event);
        return;
    }
    event->accept();
}

void EditMode::moveSliderFocus(bool down)
{
    const QList<QSlider*> sliders = m_sliders.values();
    const int n = sliders.size();
    for (int i = 0; i < n; ++i) {
        if (!sliders[i]->hasFocus())
            continue;
        sliders[i]->clearFocus();
        // Wraps at both ends. Adding n - 1 instead of subtracting 1 avoids a negative remainder:
        // with four sliders, going up from 0 gives 3. If no slider has the focus, the loop ends
        // without giving it to one.
        const int next = down ? (i + 1) % n : (i + n - 1) % n;
        sliders[next]->setFocus(Qt::OtherFocusReason);
        update();
        return;
    }
}

} // namespace Ui
