#pragma once

#include "scans/scanmode/Pixmap.h"
#include <QGraphicsObject>
#include <QList>

#include <QPointer>

class QAbstractTransition;
class QBrush;
class QPropertyAnimation;
class QStateMachine;

namespace Ui {

class MouseState;

class ScanMode;

// Shows the user, in the live-scan scene, that the scanner was lifted off the
// page: an enlarged scanner picture while it is lifted, the picture shrinking
// back and a hint to go over scanned areas once it is put down, and nothing
// once scanning goes on. A state machine driven by the scene's scan(),
// liftOff() and touchDown() signals; stopSignal() ends it.
//
//     auto* layer = new Ui::LiftOffLayer(nullptr, scene);   // adds itself
//     layer->startMachine();                                // a scan starts
//     emit scene->liftOff();                                // -> "LiftOffState"
//     emit layer->stopSignal();                             // the scan ends
class LiftOffLayer : public QGraphicsObject {
    Q_OBJECT
public:
    LiftOffLayer(QGraphicsItem* parent, ScanMode* scene);
    ~LiftOffLayer() override;

    // Starts again from the off state, also after a stop.
    void startMachine();
    // The scene's size; the picture and the text stay centred in it.
    void resize(double width, double height);
    void retranslate();

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    // For inspection: the active state's object name ("OffState", "ScanState",
    // "LiftOffState", "SearchHotspotState", "FinalState"); empty when idle.
    QString activeStateName() const;
    QStateMachine* machine() const { return m_machine; }
    Pixmap* picture() const { return m_mouse; }
    const QList<MouseState*>& states() const { return m_states; }

signals:
    void stopSignal();

private:
    QBrush* m_brush;
    QStateMachine* m_machine;
    QList<MouseState*> m_states;
    double m_width = 0;
    double m_height = 0;
    QPointer<Pixmap> m_mouse;
    ScanMode* m_scene;
    QPropertyAnimation* m_posAnimation;
    QPropertyAnimation* m_scaleAnimation;
    QPropertyAnimation* m_opacityAnimation;
    QPropertyAnimation* m_layerOpacityAnimation;
    QList<QAbstractTransition*> m_transitions;
};

} // namespace Ui
