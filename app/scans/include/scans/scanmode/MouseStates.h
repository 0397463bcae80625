#pragma once

#include "scans/scanmode/Pixmap.h"

#include <QPointer>
#include <QSize>
#include <QState>

class QAbstractAnimation;
class QGraphicsObject;
class QGraphicsScene;

namespace Ui {

// The guidance text's picture for a text of textWidth pixels in one line,
// wrapped to width: 20 pixels of margin each side, 64 pixels a line.
QSize guidancePictureSize(int textWidth, int width);

// A state of the lift-off guidance: it assigns the scanner picture's and the
// layer's properties and may run an animation of its own once they are set.
class MouseState : public QState {
    Q_OBJECT
public:
    // animate: run startAnimation() once the state's properties are assigned.
    MouseState(Pixmap* mouse, QGraphicsObject* layer, bool animate);
    ~MouseState() override;

    // The area the picture is centred in.
    virtual void resize(int width, int height);
    virtual void retranslate();
    QAbstractAnimation* animation() const { return m_animation; }

public slots:
    virtual void startAnimation();

protected:
    void onEntry(QEvent* event) override;
    void onExit(QEvent* event) override;
    // Replaces (and deletes) the state's animation.
    void setAnimation(QAbstractAnimation* animation);
    void assignCommon(qreal layerOpacity, bool layerVisible, qreal scale, qreal opacity, bool visible);

    Pixmap* m_mouse;
    QGraphicsObject* m_layer;
    QAbstractAnimation* m_animation = nullptr;
    int m_width = 0;
    int m_height = 0;
};

class OffState : public MouseState {
    Q_OBJECT
public:
    OffState(Pixmap* mouse, QGraphicsObject* layer, bool animate);
};

// Scanning goes on: the picture fades out and is hidden.
class ScanState : public MouseState {
    Q_OBJECT
public:
    ScanState(Pixmap* mouse, QGraphicsObject* layer, bool animate);

public slots:
    void startAnimation() override;

protected:
    void onEntry(QEvent* event) override;
};

// Lifted: the picture shows enlarged; with bounce it keeps bouncing.
class LiftOffState : public MouseState {
    Q_OBJECT
public:
    LiftOffState(Pixmap* mouse, QGraphicsObject* layer, bool animate, bool bounce, float layerOpacity);

public slots:
    void startAnimation() override;

private:
    bool m_bounce;
};

// Put down again: the picture shrinks back and, after a pause, the text
// "Please move over already scanned areas" fades in above it.
class SearchHotspotTextGuidanceState : public MouseState {
    Q_OBJECT
public:
    SearchHotspotTextGuidanceState(
        Pixmap* mouse, QGraphicsObject* layer, bool animate, QGraphicsScene* scene);
    ~SearchHotspotTextGuidanceState() override;

    void resize(int width, int height) override;
    void retranslate() override;
    // The guidance text while the state is active; null otherwise.
    Pixmap* text() const { return m_text; }

public slots:
    void startAnimation() override;

protected:
    void onEntry(QEvent* event) override;
    void onExit(QEvent* event) override;

private:
    void buildText();
    void placeText();
    void dropText();

    QPointer<Pixmap> m_text;
    QGraphicsScene* m_scene;
};

} // namespace Ui
