#pragma once

#include <QColor>
#include <QFont>
#include <QGraphicsPixmapItem>
#include <QImage>
#include <QPen>

namespace Ui {

// A text in a rounded box, rendered into a power-of-two image. Setters only
// mark the label changed; it renders on setText or updateImage, and only
// when something changed.
class LabelItem : public QGraphicsPixmapItem {
public:
    explicit LabelItem(QGraphicsItem* parent = nullptr);

    void setText(const QString& text);
    void setFont(const QFont& font);
    void setPen(const QPen& pen);
    void setBackgroundColor(const QColor& color);
    void setOutlineColor(const QColor& color);
    void setCornerRadius(int radius);
    // Around the text of a label without a fixed size.
    void setPadding(int x, int y);
    void setFixedSize(int width, int height);

    const QString& text() const { return m_text; }
    virtual void updateImage();

private:
    QSize m_fixedSize{0, 0};
    QSize m_imageSize{0, 0};
    QImage m_image;
    bool m_dirty = false;
    QString m_text;
    QFont m_font;
    QPen m_pen{Qt::white};
    QColor m_backgroundColor{Qt::black};
    QColor m_outlineColor{Qt::black};
    int m_cornerRadius = 0;
    int m_paddingX = 0;
    int m_paddingY = 0;
};

} // namespace Ui
