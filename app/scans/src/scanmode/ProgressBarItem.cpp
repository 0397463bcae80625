/*
 * Draws a memory bar from three pictures: a background, a body cut to the current value and an end
 * cap. The base class does the painting from the geometry and images that a derived class sets up,
 * either plain filled ones or ones loaded from resources. The caption is a separate scene item,
 * not a child of the bar, so it has to be shown, hidden and deleted along with it.
 */
#include "scans/scanmode/ProgressBarItem.h"

#include "scanmode/SceneText.h"
#include "scans/scanmode/PowerOfTwo.h"

#include <QDebug>
#include <QGraphicsScene>
#include <QPaintEngine>
#include <QPainter>

#include <cmath>

namespace Ui {

namespace {

// Full alpha makes this the same pixel value in plain and premultiplied formats, so it can be
// passed straight to QImage::fill.
constexpr QRgb kBarColour = 0xfff0e7b3;

bool isOpenGlEngine(const QPainter* painter)
{
    const QPaintEngine* engine = painter->paintEngine();
    return engine && (engine->type() == QPaintEngine::OpenGL || engine->type() == QPaintEngine::OpenGL2);
}

} // namespace

ProgressBarItemBase::ProgressBarItemBase(QGraphicsItem* parent, QGraphicsScene* scene)
    : QGraphicsRectItem(parent)
    , m_scene(scene)
{
    if (m_scene)
        m_scene->addItem(this);
}

ProgressBarItemBase::~ProgressBarItemBase() = default;

void ProgressBarItemBase::retranslate()
{
}

void ProgressBarItemBase::setBarVisible(bool visible)
{
    setVisible(visible);
    if (m_caption)
        m_caption->setVisible(visible);
}

QRectF ProgressBarItemBase::boundingRect() const
{
    // Everything is drawn from the pictures, never from the rectangle.
    return QRectF(QPointF(0, 0), QSizeF(m_background.size()));
}

void ProgressBarItemBase::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    // The member images themselves are padded, not copies, so the padding outlives this paint.
    if (isOpenGlEngine(painter)) {
        padToPowerOfTwo(m_background);
        padToPowerOfTwo(m_endCap);
        padToPowerOfTwo(m_body);
    }
    painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter->setBackground(QBrush(Qt::transparent, Qt::SolidPattern));
    // The length is the divisor below.
    if (m_barLength <= 0)
        return;
    const float capShare = float(m_endCap.width()) / float(m_barLength);
    const float v = m_value;
    float bodyShare;
    float capStart;
    float capWidth;
    // With length 200, a cap 10 wide and v = 0.5, the body takes about 90 pixels and the cap fills
    // the last 10 of 100. At v = 0.06, under twice the cap's share of 0.05, each takes about 6.
    if (v > 2 * capShare) {
        bodyShare = v - capShare;
        capStart = v - capShare;
        capWidth = float(m_endCap.width());
    } else {
        // Too short for a whole cap: body and cap take half each.
        bodyShare = capStart = v * 0.5f;
        capWidth = m_barLength * v * 0.5f;
    }
    if (!m_background.isNull())
        painter->drawImage(QPointF(0, 0), m_background);
    // The source rectangle cuts the body rather than scaling it. Its width is rounded up and the
    // cap's start rounded down, so no gap opens between them; the cap is drawn second and covers
    // any overlap.
    if (bodyShare > 0 && !m_body.isNull())
        painter->drawImage(
            QPointF(m_barOffset), m_body, QRectF(0, 0, std::ceil(bodyShare * m_barLength), m_barHeight));
    if (capWidth > 0 && !m_endCap.isNull())
        painter->drawImage(
            QPointF(int(std::floor(m_barOffset.x() + capStart * m_barLength)), m_barOffset.y()), m_endCap,
            QRectF(0, 0, capWidth, m_barHeight));
}

ProgressBarItemBasic::ProgressBarItemBasic(QGraphicsItem* parent, QGraphicsScene* scene)
    : ProgressBarItemBase(parent, scene)
{
    m_barLength = 200;
    m_barHeight = 10;
    m_barOffset = QPoint(5, 5);
    // The bar's 200 by 10 plus a margin of 5 on each side.
    m_background = QImage(210, 20, QImage::Format_ARGB32_Premultiplied);
    m_background.fill(0x64323232u);
    {
        QPainter painter(&m_background);
        painter.setPen(
            QPen(QBrush(QColor::fromRgba(kBarColour)), 2.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRect(0, 0, 210, 20));
    }
    m_endCap = QImage(10, 10, QImage::Format_ARGB32_Premultiplied);
    m_endCap.fill(kBarColour);
    m_body = QImage(200, 10, QImage::Format_ARGB32_Premultiplied);
    m_body.fill(kBarColour);
}

ProgressBarItemBranded::ProgressBarItemBranded(QGraphicsItem* parent, QGraphicsScene* scene)
    : ProgressBarItemBase(parent, scene)
{
    init();
}

ProgressBarItemBranded::~ProgressBarItemBranded()
{
    removeCaption();
}

void ProgressBarItemBranded::init()
{
    m_barLength = 402;
    m_barHeight = 12;
    m_barOffset = QPoint(43, 26);
    m_background = QImage(QStringLiteral(":/scan_prog_bg.png"));
    m_endCap = QImage(QStringLiteral(":/scan_prog_bar_end.png"));
    m_body = QImage(402, 12, QImage::Format_ARGB32);
    const QImage mid(QStringLiteral(":/scan_prog_bar_mid.png"));
    const QImage start(QStringLiteral(":/scan_prog_bar_start.png"));
    // Comes before the check below, so the caption exists even if a picture fails to load.
    retranslate();
    // A new QImage holds undefined pixels. Clearing it before the early return leaves an invisible
    // body when a piece is missing.
    m_body.fill(0x00ffffffu);
    if (m_background.isNull() || m_endCap.isNull() || mid.isNull() || start.isNull() || mid.width() <= 0) {
        qWarning() << "Could not initialize Ui elements for ProgressBarItem.";
        return;
    }
    // The body is composed once: the start piece, then the middle piece
    // repeated to the end (the last copy is cut there).
    const int copies = (m_body.width() - start.width()) / mid.width();
    QPainter painter(&m_body);
    painter.drawImage(0, 0, start);
    for (int i = 0; i <= copies; ++i)
        painter.drawImage(start.width() + i * mid.width(), 0, mid);
}

void ProgressBarItemBranded::removeCaption()
{
    if (!m_caption)
        return;
    // The caption leaves the scene before it is deleted, so the scene has to outlive the bar.
    // Clearing the pointer makes a second call harmless.
    if (m_scene)
        m_scene->removeItem(m_caption);
    delete m_caption;
    m_caption = nullptr;
}

void ProgressBarItemBranded::retranslate()
{
    removeCaption();
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(14);
    auto* caption = new QGraphicsPixmapItem(renderSceneText(QObject::tr("Scan Memory"), font));
    // These are scene coordinates: moving the bar doesn't move the caption.
    caption->setPos(58, 15);
    caption->setZValue(20000);
    if (m_scene)
        m_scene->addItem(caption);
    m_caption = caption;
    // Drops any padding an OpenGL paint left on it.
    m_background = QImage(QStringLiteral(":/scan_prog_bg.png"));
}

} // namespace Ui
