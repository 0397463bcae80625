#pragma once

#include <QGraphicsRectItem>
#include <QImage>
#include <QPoint>

class QGraphicsScene;
class QPainter;

namespace Ui {

// The scan-memory bar: a background picture with a bar of a body and a
// leading end cap, filled to value() (0 to 1). It puts itself into the scene
// it is given.
class ProgressBarItemBase : public QGraphicsRectItem {
public:
    ProgressBarItemBase(QGraphicsItem* parent, QGraphicsScene* scene);
    ~ProgressBarItemBase() override;

    void setValue(float value) { m_value = value; }
    float value() const { return m_value; }
    QGraphicsItem* caption() const { return m_caption; }
    const QImage& background() const { return m_background; }
    const QImage& endCap() const { return m_endCap; }
    const QImage& body() const { return m_body; }

    virtual void retranslate();
    // The bar and, when it has one, its caption.
    virtual void setBarVisible(bool visible);

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    QImage m_background;
    QImage m_endCap;
    QImage m_body;
    int m_barLength = 0;
    int m_barHeight = 0;
    QPoint m_barOffset;
    float m_value = 0.0f;
    QGraphicsScene* m_scene;
    QGraphicsItem* m_caption = nullptr;
};

// Plain colours, for the debug mode: no pictures, no caption.
class ProgressBarItemBasic : public ProgressBarItemBase {
public:
    ProgressBarItemBasic(QGraphicsItem* parent, QGraphicsScene* scene);
};

// The skin's pictures and a "Scan Memory" caption, for user guidance.
// Its caption lies in the scene beside it, not below it: delete the bar
// before the scene goes.
class ProgressBarItemBranded : public ProgressBarItemBase {
public:
    ProgressBarItemBranded(QGraphicsItem* parent, QGraphicsScene* scene);
    ~ProgressBarItemBranded() override;

    void retranslate() override;

private:
    void init();
    void removeCaption();
};

} // namespace Ui
