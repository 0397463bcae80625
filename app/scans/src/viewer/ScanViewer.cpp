/*
 * A graphics view shows one mode at a time, each mode being a scene that brings its own rendering
 * settings. addMode files a mode under its label and makes it a child of the viewer; setMode fits
 * the viewport to the mode, lets the old one prepare for hiding and then puts the new scene in.
 * The map of modes and the current label are the shared state: resize, show, hide, close and key
 * events look the mode up there and pass on to it. applyFullscreen reads the rendering mode that
 * initViewport stored, so the frame shape depends on the mode set before it.
 */
#include "scans/viewer/ScanViewer.h"

#include "scans/viewer/DefaultMode.h"
#include "viewer/ViewerLog.h"

#include "services/usage/UtilizationLogger.h"
#include "services/workspace/Workspace.h"

#include <QCloseEvent>
#include <QDebug>
#include <QKeyEvent>
#include <QOpenGLWidget>
#include <QPixmap>
#include <QSurfaceFormat>

using scans_detail::viewerLogger;

namespace Ui {

namespace {

// Window flags of the full-screen viewer (0x02040801).
constexpr Qt::WindowFlags kFullscreenFlags
    = Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint;

QWidget* makeHardwareViewport(QWidget* parent)
{
    QLOG_INFO(viewerLogger()) << "initViewport rendering mode hardware";
    auto* widget = new QOpenGLWidget(parent);
    // The format has to be set before the widget is first shown, because QOpenGLWidget uses it
    // when it creates its context.
    QSurfaceFormat format = widget->format();
    format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
    widget->setFormat(format);
    // The framebuffer keeps the last frame the view painted, so that a grab
    // of the window (a screenshot, a test) shows what the user sees.
    widget->setUpdateBehavior(QOpenGLWidget::PartialUpdate);
    // This logs the requested format; no context exists yet, so what the driver grants may differ.
    QString text;
    QDebug(&text) << format;
    QLOG_INFO(viewerLogger()).noquote() << "Format of glWidget:" << text;
    return widget;
}

QWidget* makeSoftwareViewport(QWidget* parent)
{
    QLOG_INFO(viewerLogger()) << "initViewport rendering mode software";
    return new QWidget(parent);
}

} // namespace

ScanViewer::ScanViewer(QWidget* parent)
    : QGraphicsView(parent)
    , m_screens(&ViewerScreens::desktop())
{
    QLOG_INFO(viewerLogger()) << "Entering Ui::ScanViewer::ScanViewer(QWidget *)().";
    setInteractive(true);
    setFocusPolicy(Qt::StrongFocus);
    setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Added last, once the view is configured: with no mode current yet, addMode selects this one
    // at once, without activating the window.
    addMode(new DefaultMode(nullptr));
    QLOG_INFO(viewerLogger()) << "Leaving Ui::ScanViewer::ScanViewer(QWidget *)().";
}

ScanViewer::~ScanViewer()
{
    // QMap iterates in ascending label order.
    const QList<BaseMode*> modes = m_modes.values();
    // The map is emptied before the modes are deleted, so a lookup made while they are destroyed
    // finds nothing instead of a dangling pointer.
    m_modes.clear();
    for (BaseMode* mode : modes)
        delete mode;
}

// The viewer takes ownership through the parent link, and a null mode is ignored. Unique
// connections keep a mode that is added twice from closing or hiding the window twice for one
// signal. The first mode added while no label is current becomes the current one.
void ScanViewer::addMode(BaseMode* mode)
{
    if (!mode)
        return;
    m_modes.insert(mode->mode(), mode);
    mode->setParent(this);
    mode->m_viewer = this;
    connect(mode, &BaseMode::closeRequested, this, &QWidget::close, Qt::UniqueConnection);
    connect(mode, &BaseMode::hideRequested, this, &QWidget::hide, Qt::UniqueConnection);
    if (m_currentMode == EMode(0))
        setMode(mode->mode(), false);
}

BaseMode* ScanViewer::findMode(EMode label) const
{
    return m_modes.value(label, nullptr);
}

BaseMode* ScanViewer::currentMode() const
{
    return m_modes.value(m_currentMode, nullptr);
}

// An unknown label is logged and changes nothing. Selecting the current mode again skips
// prepareForHide but still runs prepareForShow. With activate false the window is neither raised
// nor given focus.
void ScanViewer::setMode(EMode label, bool activate)
{
    BaseMode* mode = findMode(label);
    if (!mode) {
        QLOG_WARN(viewerLogger()).nospace() << "No scene found with label " << static_cast<int>(label);
        return;
    }
    // Done before the scene goes in, so that the mode's first paint already uses its own kind of
    // viewport.
    initViewport(mode);
    if (m_currentMode != EMode(0)) {
        BaseMode* old = currentMode();
        // Work is cancelled only when a scan takes over a visible viewer, and before
        // prepareForHide, while the old mode is still the current one.
        if (old && label == EMode::EMode_Scan && isVisible())
            cancelForNewScan(old);
        if (old && old != mode)
            old->prepareForHide();
    }
    mode->prepareForShow();
    m_currentMode = label;
    setScene(mode);
    LOG_MEASUREMENT("Application", "Set mode", modeName(label));
    if (activate) {
        activateWindow();
        raise();
        mode->setFocus(Qt::OtherFocusReason);
    }
    if (isVisible())
        fitSceneToView(mode);
}

void ScanViewer::cancelForNewScan(BaseMode* old)
{
    // Both editing modes abandon their work; without announcing it, a scan
    // is on its way.
    if (old->mode() == EMode::EMode_Edit)
        LOG_MEASUREMENT("EditMode", "Cancel to start new Scan");
    else if (old->mode() != EMode::EMode_PassportView)
        return;
    old->cancelClicked(false);
}

// Only the map entry goes; the object is not deleted here and keeps the viewer as its parent. If
// the removed mode is in front, the viewer first moves to the fallback, or to EMode_Default when
// no mode is filed under the fallback label.
void ScanViewer::removeMode(BaseMode* mode, EMode fallback)
{
    if (!mode)
        return;
    QLOG_INFO(viewerLogger()) << "Entering void Ui::ScanViewer::removeMode(Ui::BaseMode *, Ui::EMode)().";
    const EMode label = mode->mode();
    if (label == m_currentMode) {
        const EMode target = m_modes.contains(fallback) ? fallback : EMode::EMode_Default;
        QLOG_INFO(viewerLogger()).nospace()
            << "Removing current mode, switching to mode " << static_cast<int>(target);
        // The switch must come before the entry is removed, since setMode finds the old mode
        // through the map to call its prepareForHide.
        setMode(target, true);
    }
    m_modes.remove(label);
}

void ScanViewer::initViewport(BaseMode* mode)
{
    QLOG_INFO(viewerLogger()) << "Entering void Ui::ScanViewer::initViewport(Ui::BaseMode *)().";
    const int wanted = mode->renderingMode();
    const auto cache = QGraphicsView::CacheMode(mode->cacheMode());
    const auto update = QGraphicsView::ViewportUpdateMode(mode->viewportUpdateMode());
    // Nothing is rebuilt, and prepareViewport is not called, when rendering, cache and update
    // modes all match already.
    if (wanted == m_renderingMode && update == viewportUpdateMode() && cache == cacheMode())
        return;
    mode->prepareViewport();
    QLOG_INFO(viewerLogger()) << "Rendering modes:"
                              << "current =" << m_renderingMode << "==>"
                              << "new =" << wanted;
    if (wanted != m_renderingMode) {
        QWidget* widget = nullptr;
        if (wanted == Hardware)
            widget = makeHardwareViewport(this);
        else if (wanted == Software)
            widget = makeSoftwareViewport(this);
        // A rendering mode that is neither Hardware nor Software ends here, with the old viewport,
        // cache mode, update mode and m_renderingMode all kept.
        if (!widget) {
            QLOG_ERROR(viewerLogger()) << "Failed to init new viewport.";
            return;
        }
        widget->setAutoFillBackground(false);
        setViewport(widget); // deletes the previous viewport
        widget->update();
        QLOG_INFO(viewerLogger()) << "Set new viewport for ScanViewer.";
    }
    if (cache != cacheMode())
        setCacheMode(cache);
    if (update != viewportUpdateMode())
        setViewportUpdateMode(update);
    m_renderingMode = wanted;
    // The cursor belongs to the viewport widget, so a new viewport needs it set again. Its hot
    // spot is the middle of the picture: a 32 by 20 arrow would get (16, 10). If the picture can't
    // be loaded, the cursor stays as it is.
    const QPixmap arrow(QStringLiteral(":/images/selectionArrowSlim.png"));
    if (!arrow.isNull())
        viewport()->setCursor(QCursor(arrow, arrow.width() / 2, arrow.height() / 2));
    QLOG_INFO(viewerLogger()) << "Leaving void Ui::ScanViewer::initViewport(Ui::BaseMode *)().";
}

void ScanViewer::applyFullscreen(bool on)
{
    const ScreenLayout layout = m_screens->layout();
    // Asked for in both branches, so that the height is remembered even if the viewer first opens
    // as a window.
    const int firstHeight = m_screens->firstPrimaryHeight(layout.primarySize.height());
    m_fullscreen = on;
    if (on) {
        setWindowFlags(kFullscreenFlags);
        setGeometry(fullscreenGeometry(layout, firstHeight));
        setFrameShape(m_renderingMode == Software ? QFrame::WinPanel : QFrame::NoFrame);
    } else {
        setGeometry(windowGeometry(layout));
    }
}

// Geometry and flags go first: Qt hides a widget when its window flags change, so the show call
// has to follow.
void ScanViewer::showWindow(bool fullscreen)
{
    applyFullscreen(fullscreen);
    if (fullscreen)
        show();
    else
        showNormal();
}

// The scene rectangle takes the view's size in pixels before resetView, so the mode lays itself
// out against the current size.
void ScanViewer::fitSceneToView(BaseMode* mode)
{
    mode->setSceneRect(0, 0, width(), height());
    mode->resetView();
}

void ScanViewer::resizeEvent(QResizeEvent* event)
{
    if (scene()) {
        scene()->setSceneRect(0, 0, event->size().width(), event->size().height());
        if (BaseMode* mode = currentMode())
            mode->resetView();
    }
    // The base class runs last and works out its alignment from the new scene rectangle.
    QGraphicsView::resizeEvent(event);
}

void ScanViewer::showEvent(QShowEvent* event)
{
    setFocus(Qt::OtherFocusReason);
    mac::hideDockAndMenuBar();
    if (BaseMode* mode = currentMode())
        fitSceneToView(mode);
    QGraphicsView::showEvent(event);
}

void ScanViewer::hideEvent(QHideEvent* event)
{
    // The cast gives null for the software viewport, which has no OpenGL context to release.
    if (auto* gl = qobject_cast<QOpenGLWidget*>(viewport()))
        gl->doneCurrent();
    clearFocus();
    mac::restorePresentationOptions();
    if (BaseMode* mode = currentMode())
        mode->prepareForHide();
    QGraphicsView::hideEvent(event);
}

void ScanViewer::closeEvent(QCloseEvent* event)
{
    // Only the user's close through the window manager asks the mode; the
    // program's own closes always go ahead.
    BaseMode* shown = currentMode();
    if (shown && event->spontaneous() && !shown->acceptsWindowClose()) {
        QLOG_INFO(viewerLogger()) << "The window stays while" << modeName(shown->mode()) << "ends its work.";
        event->ignore();
        return;
    }
    mac::restorePresentationOptions();
    // When a visible window accepts its close, Qt also hides it, and hideEvent calls
    // prepareForHide again. A mode's override therefore has to bear being called twice in a row.
    if (BaseMode* mode = currentMode())
        mode->prepareForHide();
    QGraphicsView::closeEvent(event);
}

void ScanViewer::focusInEvent(QFocusEvent* event)
{
    activateWindow();
    if (m_fullscreen)
        raise();
    QGraphicsView::focusInEvent(event);
}

void ScanViewer::keyPressEvent(QKeyEvent* event)
{
    // The mode's own handler, not the view's or the scene's item dispatch.
    if (BaseMode* mode = currentMode())
        mode->keyPressEvent(event);
    // Accepted even when there is no current mode, so the key does not travel on to a parent
    // widget.
    event->accept();
}

} // namespace Ui
