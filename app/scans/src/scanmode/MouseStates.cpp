/*
 * Drives a mouse picture and its guidance layer through the states of a Qt state machine. Each
 * state's constructor lists property values that the machine applies on entry; propertiesAssigned
 * then starts the state's animation if the state was built with animate set. A state owns at most
 * one animation, held in the base class and replaced through setAnimation. The hotspot state also
 * owns a text picture in the scene, which it builds on entry, rebuilds on a language change and
 * deletes on exit.
 */
#include "scans/scanmode/MouseStates.h"

#include "scans/scanmode/Pixmap.h"

#include <QEasingCurve>
#include <QFontMetrics>
#include <QGraphicsScene>
#include <QPainter>
#include <QPainterPath>
#include <QPauseAnimation>
#include <QPropertyAnimation>
#include <QSequentialAnimationGroup>
#include <QTextOption>

namespace Ui {

namespace {

// One above the depth of 20000 that ScanMode gives its bar, zoom and spinner items.
constexpr int kTextZ = 20001;

// Centres an item's bounding rectangle in a width by height area.
void centre(QGraphicsItem* item, int width, int height)
{
    const QRectF box = item->boundingRect();
    // The box's own origin is ignored, so it has to start at (0, 0), as Pixmap's does. A box 200
    // wide in a width of 800 lands at x = 300.
    item->setPos(width / 2 - 0.5 * box.width(), height / 2 - 0.5 * box.height());
}

} // namespace

QSize guidancePictureSize(int textWidth, int width)
{
    // Keeps the divisions below from dividing by zero.
    width = qMax(width, 1);
    // One line more than the text needs once it wraps at all, for the
    // breaks that fall short of the width.
    int lines = int(1.05f * float(textWidth) / float(width));
    // Text 1400 wide at width 800 gives int(1.84) = 1, then int(2.1) = 2 lines, so the picture is
    // 840 by 232. Text 400 wide gives 0 lines and the bare height of 104.
    if (lines > 0)
        lines = int(1.2f * float(textWidth) / float(width));
    return QSize(width + 40, lines * 64 + 104);
}

MouseState::MouseState(Pixmap* mouse, QGraphicsObject* layer, bool animate)
    : QState(nullptr)
    , m_mouse(mouse)
    , m_layer(layer)
{
    // startAnimation is virtual, so the signal reaches the derived state's override.
    if (animate)
        connect(this, &QState::propertiesAssigned, this, &MouseState::startAnimation);
}

MouseState::~MouseState()
{
    delete m_animation;
}

// Each state assigns this same set, so a transition leaves no value over from the state before.
// Nothing changes at the time of the call: the machine writes the values when the state is
// entered.
void MouseState::assignCommon(qreal layerOpacity, bool layerVisible, qreal scale, qreal opacity, bool visible)
{
    assignProperty(m_layer, "opacity", float(layerOpacity));
    assignProperty(m_layer, "visible", layerVisible);
    assignProperty(m_mouse, "scale", float(scale));
    assignProperty(m_mouse, "opacity", float(opacity));
    assignProperty(m_mouse, "visible", visible);
    assignProperty(m_mouse, "rotation", 0);
    assignProperty(m_mouse, "z", 10000);
}

void MouseState::onEntry(QEvent*)
{
}

void MouseState::onExit(QEvent*)
{
    if (m_animation)
        m_animation->stop();
}

void MouseState::resize(int width, int height)
{
    m_width = width;
    m_height = height;
    centre(m_mouse, width, height);
}

void MouseState::retranslate()
{
}

void MouseState::startAnimation()
{
    // The state keeps ownership: an animation that deleted itself on stopping would leave
    // m_animation dangling for onExit and the destructor.
    if (m_animation)
        m_animation->start(QAbstractAnimation::KeepWhenStopped);
}

// Takes ownership of the animation. The old one is deleted first, so passing the current one again
// would leave a dangling pointer; null just drops it.
void MouseState::setAnimation(QAbstractAnimation* animation)
{
    delete m_animation;
    m_animation = animation;
}

OffState::OffState(Pixmap* mouse, QGraphicsObject* layer, bool animate)
    : MouseState(mouse, layer, animate)
{
    setObjectName(QStringLiteral("OffState"));
    assignCommon(0.0, false, 1.0, 0.0, false);
    assignProperty(m_mouse, "pos", QPointF(0, 0));
}

ScanState::ScanState(Pixmap* mouse, QGraphicsObject* layer, bool animate)
    : MouseState(mouse, layer, animate)
{
    setObjectName(QStringLiteral("ScanState"));
    assignCommon(0.0, false, 1.0, 0.0, true);
}

void ScanState::onEntry(QEvent*)
{
    startAnimation();
}

void ScanState::startAnimation()
{
    if (m_mouse->isVisible())
        m_mouse->hide();
}

LiftOffState::LiftOffState(
    Pixmap* mouse, QGraphicsObject* layer, bool animate, bool bounce, float layerOpacity)
    : MouseState(mouse, layer, animate)
    , m_bounce(bounce)
{
    setObjectName(QStringLiteral("LiftOffState"));
    assignCommon(layerOpacity, true, 2.5, 1.0, true);
}

void LiftOffState::startAnimation()
{
    // Without the bounce the mouse rests at the assigned scale of 2.5. The drop starts from that
    // same scale, so the picture doesn't jump when it begins.
    if (!m_bounce)
        return;
    auto* group = new QSequentialAnimationGroup;
    auto* drop = new QPropertyAnimation(m_mouse, "scale");
    drop->setStartValue(2.5);
    drop->setEndValue(1.0);
    drop->setDuration(1100);
    QEasingCurve bounce(QEasingCurve::OutBounce);
    bounce.setAmplitude(0.2);
    drop->setEasingCurve(bounce);
    group->addAnimation(drop);
    group->addPause(1000);
    auto* lift = new QPropertyAnimation(m_mouse, "scale");
    lift->setStartValue(1.0);
    lift->setEndValue(2.5);
    lift->setDuration(50);
    group->addAnimation(lift);
    // One round takes 1100 + 1000 + 50 = 2150 ms and repeats until the animation is stopped or
    // deleted.
    group->setLoopCount(-1);
    group->blockSignals(true);
    setAnimation(group);
    group->start();
}

SearchHotspotTextGuidanceState::SearchHotspotTextGuidanceState(
    Pixmap* mouse, QGraphicsObject* layer, bool animate, QGraphicsScene* scene)
    : MouseState(mouse, layer, animate)
    , m_scene(scene)
{
    setObjectName(QStringLiteral("SearchHotspotState"));
    assignCommon(0.0, true, 1.0, 1.0, true);
}

SearchHotspotTextGuidanceState::~SearchHotspotTextGuidanceState()
{
    dropText();
}

void SearchHotspotTextGuidanceState::onEntry(QEvent*)
{
    buildText();
    placeText();
    // The text joins the scene invisible; the fade shows it fully 3500 ms after it starts.
    m_text->setOpacity(0);
    if (m_scene)
        m_scene->addItem(m_text);
}

void SearchHotspotTextGuidanceState::startAnimation()
{
    if (!m_text)
        return;
    auto* group = new QSequentialAnimationGroup;
    group->addPause(3000);
    auto* fade = new QPropertyAnimation(m_text.data(), "opacity");
    fade->setStartValue(0.0);
    fade->setEndValue(1.0);
    fade->setDuration(500);
    fade->setEasingCurve(QEasingCurve::Linear);
    group->addAnimation(fade);
    setAnimation(group);
    group->start();
}

void SearchHotspotTextGuidanceState::onExit(QEvent* event)
{
    // The fade refers to the text: stop and drop it before the text goes.
    setAnimation(nullptr);
    dropText();
    MouseState::onExit(event);
}

void SearchHotspotTextGuidanceState::resize(int width, int height)
{
    MouseState::resize(width, height);
    if (m_text)
        placeText();
}

void SearchHotspotTextGuidanceState::retranslate()
{
    if (!m_text)
        return;
    // The new language's picture takes the old one's place, depth and fade.
    const qreal opacity = m_text->opacity();
    const bool shown = m_text->scene() != nullptr;
    // The fade points at the old text, which buildText deletes, so it has to go first.
    setAnimation(nullptr);
    buildText();
    placeText();
    m_text->setOpacity(opacity);
    if (shown && m_scene)
        m_scene->addItem(m_text);
    // An unfinished fade starts over, with its three-second pause.
    if (opacity < 1.0 && shown)
        startAnimation();
}

void SearchHotspotTextGuidanceState::placeText()
{
    centre(m_text, m_width, m_height);
    m_text->setZValue(kTextZ);
}

void SearchHotspotTextGuidanceState::dropText()
{
    if (!m_text)
        return;
    if (m_text->scene())
        m_text->scene()->removeItem(m_text);
    delete m_text.data();
}

void SearchHotspotTextGuidanceState::buildText()
{
    const QString text = QObject::tr("Please move over already scanned areas");
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(64);
    font.setWeight(75);
    int width = 800;
    // A scene 1920 wide gives a text width of 960.
    if (m_scene && m_scene->isActive())
        width = int(m_scene->sceneRect().width() * 0.5);
    const QSize size = guidancePictureSize(QFontMetrics(font).boundingRect(text).width(), width);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QPainterPath path;
    // For an 840 by 232 picture the horizontal roundness below is 4640 / 840 = 5 percent, so the
    // corners measure about 21 pixels across and 23 down.
    const QRectF box(1, 1, image.width() - 2, image.height() - 2);
    // Roundness in percent of the half sides, the horizontal one evened out
    // for the picture's aspect.
    path.addRoundedRect(box, image.height() * 20 / image.width(), 20, Qt::RelativeSize);
    painter.setClipPath(path);
    // Applies to the panel alone; the text is drawn at full opacity.
    painter.setOpacity(0.9);
    painter.fillPath(path, QColor::fromRgba(0xff534b65));
    painter.setOpacity(1.0);
    painter.setFont(font);
    painter.setPen(QColor::fromRgba(0xffffffff));
    QTextOption option(Qt::AlignHCenter | Qt::AlignVCenter);
    painter.drawText(QRectF(0, 0, image.width(), image.height()), text, option);
    painter.end();
    // The old picture has to go before m_text is overwritten, or nothing would be left to delete
    // it by.
    dropText();
    m_text = new Pixmap(QPixmap::fromImage(image));
}

} // namespace Ui
