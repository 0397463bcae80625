#pragma once

#include <QGraphicsView>
#include <QImage>
#include <QList>
#include <QPixmap>
#include <QString>
#include <QTimer>

#include <functional>

class QFont;
class QGraphicsPixmapItem;
class QGraphicsProxyWidget;
class QPainter;

namespace shell {

// The picture area of the main window. Without a scan it plays an
// animation (the scanner with labels naming its buttons, or a wireless
// status); with a scan it shows the current selection scaled to fit. A
// double click asks for edit mode; an image file dropped on it (while the
// main window accepts drops) is opened as a scan. It carries the
// notification strip, which floats near its top left corner.
//
// Main thread only; the animation timer fires there.
class ImagePreview : public QGraphicsView {
    Q_OBJECT
public:
    enum EPreviewState {
        EPreviewState_None = 0,
        EPreviewState_Animation = 1,
        EPreviewState_Scan = 2,
    };

    explicit ImagePreview(QWidget* parent = nullptr);
    ~ImagePreview() override;

    // `pattern` holds "%1", replaced by "01" to "17"; the button hints are
    // drawn on the frames while `hints` is set.
    void setAnimation(const QString& pattern, bool hints);
    void loadAnimation(const QString& pattern);
    void showScan(const QImage& image);
    void stopAnimation();
    // Embeds the widget as the notification strip (the preview owns it from
    // then on), 18 pixels narrower than the view.
    void setNotificationItem(QWidget* widget);
    // Where a resize in the scan state takes the selection from; by default
    // the scan store's current selection.
    void setSelectionSource(std::function<QImage()> source);

    EPreviewState state() const { return m_state; }
    int frameCount() const { return m_frames.size(); }
    int currentFrame() const { return m_currentFrame; }
    // The frame timer: one frame per timeout.
    const QTimer& animationTimerObject() const { return m_timer; }
    QTimer& animationTimerObject() { return m_timer; }
    // The picture shown (null before the first one).
    QPixmap picture() const;

    // The text broken at most once, at a space, so that it fits `limit`;
    // `height` receives the height of the result.
    static QString wrapText(const QString& text, const QFont& font, int limit, int& height);

signals:
    void previewDoubleClicked();
    void imageDragAndDropped(const QString& path);

private slots:
    void animationTimer();
    void resizeNotificationItem(const QSize& size);

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // mode 1: an animation frame; any other: a scan.
    void renderImage(const QImage& image, int mode);
    void drawHints(QPainter& painter);
    void fitNotificationItem(int width);
    // The scan's selection again, fitted to the area the strip leaves.
    void refitScan();
    // Device-independent pixels at the top that the notification strip
    // covers while it shows; 0 while it is hidden.
    int coveredTop() const;

    QGraphicsPixmapItem* m_pictureItem = nullptr;
    QGraphicsProxyWidget* m_notificationProxy = nullptr;
    EPreviewState m_state = EPreviewState_None;
    bool m_hints = true;
    int m_currentFrame = 0;
    QTimer m_timer;
    QList<QImage> m_frames;
    std::function<QImage()> m_selectionSource;
};

} // namespace shell
