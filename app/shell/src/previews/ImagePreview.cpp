/*
 * Draws either a looping set of numbered pictures or one scan into a single pixmap item of a
 * graphics scene kept at the view's size. setAnimation and showScan both end in renderImage, which
 * builds a transparent canvas in device pixels; mode 1 centres a frame and mode 2 fits a scan
 * below the notification strip. m_state records which of the two is on show, and decides what a
 * resize, a timer tick's hints or a change of the strip redraws. Only the rendered pixmap of a
 * scan is kept, so refitScan fetches the image again.
 */
#include "shell/previews/ImagePreview.h"

#include "scans/store/ScanManager.h"

#include "logbook/GenericLazySingleton.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFontMetrics>
#include <QGraphicsPixmapItem>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QIcon>
#include <QMimeData>
#include <QPainter>
#include <QUrl>

#include <cmath>

namespace shell {

namespace {

// A full set of 17 frames takes 8.5 seconds to go round.
constexpr int kFrameIntervalMs = 500;
constexpr int kMaxFrames = 17;
// The strip sits 9 pixels from the left edge, so taking 18 off the view's width leaves the same
// gap on the right.
constexpr int kNotificationMargin = 18;
constexpr int kNotificationGap = 4; // between the strip and a scan below it

} // namespace

ImagePreview::ImagePreview(QWidget* parent)
    : QGraphicsView(parent)
{
    // setScene does not take ownership; the parent given here is what deletes the scene.
    setScene(new QGraphicsScene(this));
    // The scene is always the view's size: nothing to scroll.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAcceptDrops(false);
}

ImagePreview::~ImagePreview() = default;

void ImagePreview::setAnimation(const QString& pattern, bool hints)
{
    m_hints = hints;
    loadAnimation(pattern);
}

// The "%1" in the pattern becomes a two-digit number, 01 to 17. Numbers without a readable picture
// are skipped, so gaps shorten the loop instead of showing blanks.
void ImagePreview::loadAnimation(const QString& pattern)
{
    m_frames.clear();
    for (int i = 1; i <= kMaxFrames; ++i) {
        const QString file = QString(pattern).replace(
            QLatin1String("%1"), QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')));
        const QPixmap plain(file);
        if (plain.isNull())
            continue;
        // The plain pixmap only gives the nominal size and proves that the file loads; the icon
        // can then supply a high-resolution variant.
        const QImage image = QIcon(file).pixmap(plain.size()).toImage();
        if (!image.isNull())
            m_frames.append(image);
    }
    m_currentFrame = 0;
    // With no frames the view is blanked. A timer still running from an earlier set stops itself
    // at its next tick, in animationTimer.
    if (m_frames.isEmpty()) {
        renderImage(QImage(), 1);
        return;
    }
    renderImage(m_frames.first(), 1);
    // A new QTimer has interval 0, which marks the first load. Connecting on later loads too would
    // advance several frames for each tick.
    if (m_timer.interval() == 0) {
        m_timer.setInterval(kFrameIntervalMs);
        connect(&m_timer, &QTimer::timeout, this, &ImagePreview::animationTimer);
    }
    m_timer.start();
    m_state = EPreviewState_Animation;
}

void ImagePreview::showScan(const QImage& image)
{
    // Stopped first, so that no later tick paints a frame over the scan.
    stopAnimation();
    renderImage(image, 2);
    m_state = EPreviewState_Scan;
}

void ImagePreview::stopAnimation()
{
    if (m_timer.isActive())
        m_timer.stop();
}

// An empty function puts refitScan back to asking the ScanManager.
void ImagePreview::setSelectionSource(std::function<QImage()> source)
{
    m_selectionSource = std::move(source);
}

// The result is the whole canvas with its transparent margins, or a null pixmap before the first
// rendering.
QPixmap ImagePreview::picture() const
{
    return m_pictureItem ? m_pictureItem->pixmap() : QPixmap();
}

void ImagePreview::animationTimer()
{
    if (m_frames.isEmpty()) {
        stopAnimation();
        return;
    }
    m_currentFrame = (m_currentFrame + 1) % m_frames.size();
    renderImage(m_frames.at(m_currentFrame), 1);
}

// Works in device pixels throughout: a view of 400 by 300 at ratio 2 gets a canvas of 800 by 600.
// A null image leaves the canvas transparent, which clears what was shown before.
void ImagePreview::renderImage(const QImage& image, int mode)
{
    const qreal d = devicePixelRatioF();
    const int canvasWidth = int(width() * d);
    const int canvasHeight = int(height() * d);
    QImage scaled = image;
    if (d > 1.0 && !image.isNull())
        scaled = image.scaled(int(std::lround(image.width() * d)), int(std::lround(image.height() * d)),
            Qt::IgnoreAspectRatio, Qt::FastTransformation);

    QImage picture;
    if (mode == 1) {
        picture = scaled;
        if (m_frames.size() >= 2 && !picture.isNull()) {
            // The hints need a format that QPainter can draw on, which indexed images are not.
            // Painting detaches the implicitly shared data, so the frame stored in m_frames stays
            // free of text.
            if (picture.format() != QImage::Format_ARGB32_Premultiplied)
                picture = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
            QPainter painter(&picture);
            drawHints(painter);
        }
    }
    // A scan is fitted below the notification strip while that shows, so
    // the strip hides none of it.
    const int top = mode == 1 ? 0 : int(coveredTop() * d);
    // If the strip covers the whole view this is zero or less, and no scan is drawn.
    const int areaHeight = canvasHeight - top;
    if (mode != 1 && !scaled.isNull() && canvasWidth > 0 && areaHeight > 0)
        picture = ScanManager::scaleToRect(scaled, QSize(canvasWidth, areaHeight), QColor(Qt::transparent));

    // At least one pixel each way, since a painter cannot work on a null image.
    QImage canvas(qMax(canvasWidth, 1), qMax(canvasHeight, 1), QImage::Format_ARGB32_Premultiplied);
    canvas.fill(QColor(0, 0, 0, 0));
    if (!picture.isNull()) {
        // An image is drawn at its pixel size divided by its ratio, and centring must use that
        // size: a frame 800 pixels wide at ratio 2 covers 400, so on a canvas of 600 it starts at
        // 100.
        const qreal r = image.isNull() ? 1.0 : image.devicePixelRatioF();
        QPainter painter(&canvas);
        painter.drawImage(int((canvasWidth - picture.width() / r) * 0.5),
            top + int((areaHeight - picture.height() / r) * 0.5), picture);
    }
    QPixmap pixmap = QPixmap::fromImage(canvas);
    // Brings the canvas back to the view's logical size in the scene.
    pixmap.setDevicePixelRatio(d);
    if (m_pictureItem) {
        m_pictureItem->setPixmap(pixmap);
    } else {
        m_pictureItem = new QGraphicsPixmapItem(pixmap);
        scene()->addItem(m_pictureItem);
    }
    m_pictureItem->setPos((canvasWidth - canvas.width()) / 2, (canvasHeight - canvas.height()) / 2);
    m_pictureItem->setOpacity(1.0);
}

void ImagePreview::drawHints(QPainter& painter)
{
    if (m_state != EPreviewState_Animation || !m_hints)
        return;
    QFont font;
    font.setStyleStrategy(QFont::PreferAntialias);
    font.setPixelSize(11);
    font.setFamily(QStringLiteral("Arial"));
    font.setWeight(75);
    painter.setFont(font);
    painter.setPen(QColor(0, 0, 0, 255));

    struct Hint {
        QString text;
        int limit;
        int x;
    };
    const Hint hints[] = {
        {QCoreApplication::translate("QGraphicsView", "Zoom in / out"), 130, 217},
        {QCoreApplication::translate("QGraphicsView", "Start / Stop Scan"), 80, 48},
    };
    for (const Hint& hint : hints) {
        int height = 0;
        const QStringList lines = wrapText(hint.text, font, hint.limit, height).split(QLatin1Char('\n'));
        // wrapText returns the height of all lines together. For a line height of 14, two lines
        // give 28 and baselines at 237 and 251, while a single line gives 14 and a baseline at
        // 244.
        int y = 251 - height / 2;
        for (const QString& line : lines) {
            painter.drawText(hint.x, y, line);
            y += height / 2;
        }
    }
}

// Breaks the text at most once, at the first space where the part before it reaches the limit, or
// else at the last space. Text without a space stays whole, so a line can still be wider than the
// limit.
QString ImagePreview::wrapText(const QString& text, const QFont& font, int limit, int& height)
{
    const QFontMetrics metrics(font);
    const QRect whole = metrics.boundingRect(text);
    height = whole.height();
    if (whole.width() <= limit)
        return text;
    int breakAt = -1;
    for (int space = text.indexOf(QLatin1Char(' ')); space >= 0;
         space = text.indexOf(QLatin1Char(' '), space + 1)) {
        breakAt = space;
        if (metrics.boundingRect(text.left(space)).width() >= limit)
            break;
    }
    if (breakAt < 0)
        return text;
    height = 2 * whole.height();
    QString broken = text;
    broken[breakAt] = QLatin1Char('\n');
    return broken;
}

void ImagePreview::setNotificationItem(QWidget* widget)
{
    if (m_notificationProxy)
        m_notificationProxy->deleteLater();
    // The proxy takes over the widget and deletes it with itself, so the widget must not have a
    // parent of its own. Showing or hiding the widget shows or hides the proxy too, and that
    // refits the scan.
    m_notificationProxy = new QGraphicsProxyWidget();
    m_notificationProxy->setWidget(widget);
    m_notificationProxy->setPos(9.0, 7.0);
    m_notificationProxy->hide();
    scene()->addItem(m_notificationProxy);
    fitNotificationItem(width());
    connect(m_notificationProxy, &QGraphicsObject::visibleChanged, this, &ImagePreview::refitScan);
    connect(m_notificationProxy, &QGraphicsWidget::geometryChanged, this, &ImagePreview::refitScan);
}

// In logical pixels: a visible strip 35 high at y 7 covers 7 + 35 + 4 = 46. renderImage multiplies
// this by the device ratio.
int ImagePreview::coveredTop() const
{
    if (!m_notificationProxy || !m_notificationProxy->isVisible())
        return 0;
    return int(std::ceil(m_notificationProxy->pos().y() + m_notificationProxy->size().height()))
        + kNotificationGap;
}

void ImagePreview::refitScan()
{
    if (m_state != EPreviewState_Scan)
        return;
    const QImage selection = m_selectionSource
        ? m_selectionSource()
        : pb_utilities::GenericLazySingleton<ScanManager>::instance()->getImageSelection();
    renderImage(selection, 2);
}

// A view of 400 gives a strip of 382; a view of 18 or less gives its full width, as a fixed width
// must not fall below zero.
void ImagePreview::fitNotificationItem(int viewWidth)
{
    if (!m_notificationProxy || !m_notificationProxy->widget())
        return;
    const int narrower = viewWidth - kNotificationMargin;
    m_notificationProxy->widget()->setFixedWidth(narrower > 0 ? narrower : viewWidth);
}

void ImagePreview::resizeNotificationItem(const QSize& size)
{
    fitNotificationItem(size.width());
}

void ImagePreview::mouseDoubleClickEvent(QMouseEvent*)
{
    emit previewDoubleClicked();
}

void ImagePreview::resizeEvent(QResizeEvent* event)
{
    const QSize size = event->size();
    // Keeps scene coordinates equal to view pixels, on which the strip's position and the canvas
    // both rely.
    scene()->setSceneRect(0, 0, size.width(), size.height());
    if (m_state == EPreviewState_Animation && !m_frames.isEmpty()) {
        renderImage(m_frames.at(m_currentFrame), 1);
    } else if (m_state == EPreviewState_Scan) {
        stopAnimation();
        refitScan();
    }
    fitNotificationItem(size.width());
}

// A drag is accepted on entry whatever it carries, because Qt sends no drop after a refused entry;
// dropEvent looks at the content.
void ImagePreview::dragEnterEvent(QDragEnterEvent* event)
{
    event->acceptProposedAction();
}

void ImagePreview::dragMoveEvent(QDragMoveEvent* event)
{
    event->acceptProposedAction();
}

void ImagePreview::dragLeaveEvent(QDragLeaveEvent* event)
{
    event->accept();
}

void ImagePreview::dropEvent(QDropEvent* event)
{
    event->acceptProposedAction();
    const QMimeData* mime = event->mimeData();
    if (!mime || !mime->hasUrls() || mime->urls().isEmpty())
        return;
    // Only a local file can be opened as a scan.
    const QString path = mime->urls().first().toLocalFile();
    if (!path.isEmpty())
        emit imageDragAndDropped(path);
}

} // namespace shell
