/*
 * Drives an animated hint over the scan view: a grey layer and a separate picture, m_mouse, moved
 * through four states by a QStateMachine. The scan, liftOff and touchDown signals of the ScanMode
 * scene switch the states, and the transitions animate the picture and in some cases the layer's
 * opacity. stopSignal leads from each state to the final one, which ends the machine. The signals
 * have no effect before startMachine, and the destructor takes the parts down in a fixed order.
 */
#include "scans/scanmode/LiftOffLayer.h"

#include "scans/scanmode/MouseStates.h"
#include "scans/scanmode/Pixmap.h"
#include "scans/scanmode/ScanMode.h"
#include "viewer/ViewerLog.h"

#include "veneer/ConfigUi.h"

#include <QBrush>
#include <QCoreApplication>
#include <QFinalState>
#include <QPainter>
#include <QPropertyAnimation>
#include <QSignalTransition>
#include <QStateMachine>

using scans_detail::liftOffLogger;

namespace Ui {

LiftOffLayer::LiftOffLayer(QGraphicsItem* parent, ScanMode* scene)
    : QGraphicsObject(parent)
    , m_brush(new QBrush(QColor(150, 150, 150, 255), Qt::SolidPattern))
    , m_scene(scene)
{
    const bool animate = pb_utilities::ConfigUi().scanModeEnableLiftOffAnimation();
    // Without the animation the picture is empty: nothing of it ever shows.
    m_mouse = new Pixmap(animate ? QPixmap(QStringLiteral(":pebble_cam.png")) : QPixmap());
    m_mouse->setPos(0, 0);
    m_machine = new QStateMachine(this);

    auto* off = new OffState(m_mouse, this, animate);
    auto* scan = new ScanState(m_mouse, this, animate);
    auto* liftOff = new LiftOffState(m_mouse, this, animate, false, 0.0f);
    auto* searchHotspot = new SearchHotspotTextGuidanceState(m_mouse, this, animate, m_scene);
    auto* final = new QFinalState(m_machine);
    final->setObjectName(QStringLiteral("FinalState"));
    m_states = {off, scan, liftOff, searchHotspot};
    for (MouseState* state : m_states)
        m_machine->addState(state);

    // None of the animations has an end value: the state machine takes it from the properties the
    // target state assigns. The duration not set here is Qt's default of 250 ms.
    m_posAnimation = new QPropertyAnimation(m_mouse, "pos");
    m_scaleAnimation = new QPropertyAnimation(m_mouse, "scale");
    m_scaleAnimation->setDuration(250);
    m_opacityAnimation = new QPropertyAnimation(m_mouse, "opacity");
    m_opacityAnimation->setDuration(100);
    m_layerOpacityAnimation = new QPropertyAnimation(this, "opacity");
    m_layerOpacityAnimation->setDuration(250);

    // The linked transitions share the same animation objects; layer tells whether this item fades
    // along with the picture.
    const auto link
        = [&](const char* name, QState* from, void (ScanMode::*signal)(), QState* to, bool layer) {
              QSignalTransition* transition = from->addTransition(m_scene, signal, to);
              transition->setObjectName(QString::fromLatin1(name));
              transition->addAnimation(m_posAnimation);
              transition->addAnimation(m_scaleAnimation);
              transition->addAnimation(m_opacityAnimation);
              if (layer)
                  transition->addAnimation(m_layerOpacityAnimation);
              // Listed for the destructor, which has to take them out before their animations go.
              m_transitions.append(transition);
          };
    link("off->scan", off, &ScanMode::scan, scan, false);
    link("off->liftOff", off, &ScanMode::liftOff, liftOff, true);
    link("scan->liftOff", scan, &ScanMode::liftOff, liftOff, true);
    link("scanState->searchHotspot", scan, &ScanMode::touchDown, searchHotspot, false);
    link("liftOff->searchHotspot", liftOff, &ScanMode::touchDown, searchHotspot, false);
    link("liftOff->scan", liftOff, &ScanMode::scan, scan, true);
    link("searchHotspot->scan", searchHotspot, &ScanMode::scan, scan, true);
    link("searchHotspot->liftOff", searchHotspot, &ScanMode::liftOff, liftOff, false);
    for (MouseState* state : m_states)
        state->addTransition(this, &LiftOffLayer::stopSignal, final);

    // The picture is an item of the scene, not a child of this layer, so the layer's opacity does
    // not affect it.
    if (m_scene) {
        m_scene->addItem(this);
        m_scene->addItem(m_mouse);
    }
    m_machine->setInitialState(off);
    // A scale of 0 keeps the picture invisible until a state gives it a size.
    m_mouse->setScale(0);
}

LiftOffLayer::~LiftOffLayer()
{
    QLOG_INFO(liftOffLogger()) << "Entering virtual Ui::LiftOffLayer::~LiftOffLayer()().";
    // The machine must not run a transition while its parts go.
    m_machine->stop();
    // removeTransition hands ownership back to the caller, so the transitions are deleted here by
    // hand. The ones to the final state are not in the list and go with their states.
    for (QAbstractTransition* transition : m_transitions)
        transition->sourceState()->removeTransition(transition);
    qDeleteAll(m_transitions);
    delete m_brush;
    delete m_posAnimation;
    delete m_scaleAnimation;
    delete m_opacityAnimation;
    delete m_layerOpacityAnimation;
    // Empty when the scene has already deleted the picture.
    if (m_mouse) {
        if (m_mouse->scene())
            m_mouse->scene()->removeItem(m_mouse);
        delete m_mouse.data();
    }
    if (scene())
        scene()->removeItem(this);
    // The states (and their texts) go with the machine, a child object; they
    // must not outlive the picture they refer to in a transition.
    delete m_machine;
}

void LiftOffLayer::startMachine()
{
    setOpacity(0);
    if (m_machine->isRunning())
        m_machine->stop();
    m_machine->start();
    // The machine starts from the event loop; a report that comes before the
    // loop runs again (a lift-off right after the start) must find it in its
    // off state already.
    QCoreApplication::sendPostedEvents(m_machine, QEvent::MetaCall);
}

void LiftOffLayer::resize(double width, double height)
{
    // Must come before the size changes, because the scene still needs the old boundingRect to
    // update its index.
    prepareGeometryChange();
    m_width = width;
    m_height = height;
    for (MouseState* state : m_states)
        state->resize(int(width), int(height));
}

void LiftOffLayer::retranslate()
{
    for (MouseState* state : m_states)
        state->retranslate();
}

QRectF LiftOffLayer::boundingRect() const
{
    return QRectF(0, 0, m_width, m_height);
}

void LiftOffLayer::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->setBrush(*m_brush);
    painter->drawRect(QRect(0, 0, int(m_width), int(m_height)));
}

// Searches all states below the machine, the final one included, and gives the first active one's
// object name, or an empty string when none is active.
QString LiftOffLayer::activeStateName() const
{
    for (QAbstractState* state : m_machine->findChildren<QAbstractState*>())
        if (state->active())
            return state->objectName();
    return QString();
}

} // namespace Ui
