/*
 * Builds the tool panel at the right edge of the edit scene, connects its controls to the handlers
 * of EditMode and fits it to the scene's height. The panel is an ordinary widget tree shown
 * through a graphics proxy, so it can be scaled as a whole. setupToolBar makes the frame first,
 * since the create methods fill its sections by index, and only then measures and places it.
 * Captions are collected in creation order and get their final texts by that index in
 * retranslateUi. On a change of height, updateToolBar either shrinks the panel or fills the spare
 * room with a spacer.
 */
#include "scans/edit/EditMode.h"

#include "edit/EditTrace.h"
#include "scans/tools/EditModeWidget.h"
#include "scans/tools/EraserItem.h"
#include "tools/EditResources.h"

#include "services/workspace/ManageScreen.h"
#include "veneer/ConfigUi.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QGraphicsProxyWidget>
#include <QGraphicsSceneMouseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

using scans_detail::editLogger;

namespace {

// One row for each colour slider. createColorControls builds them from top to bottom in table
// order, which must also be the order of the slider names in kCaptions.
struct SliderLayout {
    Ui::EditMode::Sliders key;
    const char* velmorId;
    int minimum, maximum;
};

const SliderLayout kSliders[] = {
    {Ui::EditMode::Sliders_Hue, "sliderHue", -179, 179},
    {Ui::EditMode::Sliders_Saturation, "sliderSaturation", 0, 510},
    {Ui::EditMode::Sliders_Brightness, "sliderBrightness", -255, 255},
    {Ui::EditMode::Sliders_Contrast, "sliderContrast", 0, 200},
};

// Matched to m_labels by index, so the order must be that of the makeCaption calls: the restart
// hint, the four sliders, background, rotation, eraser. A caption added in one place only would
// shift the texts after it. The macro merely marks the texts for translation; the lookup happens
// in retranslateUi.
const char* const kCaptions[] = {
    QT_TRANSLATE_NOOP("QObject", "Restart scan"),
    QT_TRANSLATE_NOOP("QObject", "Hue"),
    QT_TRANSLATE_NOOP("QObject", "Saturation"),
    QT_TRANSLATE_NOOP("QObject", "Brightness"),
    QT_TRANSLATE_NOOP("QObject", "Contrast"),
    QT_TRANSLATE_NOOP("QObject", "Background"),
    QT_TRANSLATE_NOOP("QObject", "Rotate"),
    QT_TRANSLATE_NOOP("QObject", "Eraser"),
};

QFont captionFont()
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(12);
    font.setStyleHint(QFont::System);
    return font;
}

// The checkerboard that stands for transparency.
QPixmap checkerboard()
{
    // Four squares of 25 pixels, with equal colours on the diagonals, so the tile repeats without
    // a seam. Together they cover the whole pixmap, which starts with undefined content.
    QPixmap pixmap(50, 50);
    QPainter painter(&pixmap);
    painter.fillRect(0, 0, 25, 25, Qt::white);
    painter.fillRect(25, 25, 25, 25, Qt::white);
    painter.fillRect(0, 25, 25, 25, QColor(220, 220, 220));
    painter.fillRect(25, 0, 25, 25, QColor(220, 220, 220));
    return pixmap;
}

QIcon swatch(const QBrush& brush)
{
    QPixmap pixmap(19, 19);
    QPainter painter(&pixmap);
    if (brush.style() == Qt::TexturePattern) {
        // The scene's checkerboard, at a size that shows on the button.
        painter.scale(19.0 / 100, 19.0 / 100);
        painter.fillRect(QRect(0, 0, 100, 100), brush);
        // Back to plain pixels, or the frame below would be scaled down too.
        painter.resetTransform();
    } else {
        painter.fillRect(pixmap.rect(), brush);
    }
    painter.setPen(QColor(120, 120, 120));
    // A one-pixel outline reaches one pixel beyond the given size, so 18 fills the 19 pixels.
    painter.drawRect(0, 0, 18, 18);
    return QIcon(pixmap);
}

QIcon turnIcon(bool clockwise)
{
    QPixmap pixmap(26, 26);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // Mirrors x to 26 - x, so a single drawing of the clockwise arrow serves both directions.
    if (!clockwise)
        painter.setTransform(QTransform(-1, 0, 0, 1, 26, 0));
    painter.setPen(QPen(QColor(200, 200, 200), 2.5));
    // Qt counts arcs in sixteenths of a degree, counter-clockwise from three o'clock. This one
    // runs from 100 to 350 degrees and leaves its gap at the upper right, where the arrowhead
    // sits.
    painter.drawArc(QRectF(4, 4, 18, 18), 100 * 16, 250 * 16);
    QPainterPath head;
    head.moveTo(13, 0);
    head.lineTo(19, 4);
    head.lineTo(13, 8);
    head.closeSubpath();
    painter.fillPath(head, QColor(200, 200, 200));
    return QIcon(pixmap);
}

QIcon eraserIcon()
{
    QPixmap pixmap(22, 22);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(200, 200, 200), 2));
    painter.drawEllipse(QRectF(3, 3, 16, 16));
    return QIcon(pixmap);
}

void styleSlider(QSlider* slider, const char* velmorId)
{
    slider->setProperty("velmorID", QVariant(QString::fromLatin1(velmorId)));
    slider->setAttribute(Qt::WA_TranslucentBackground);
    slider->setAttribute(Qt::WA_MouseTracking);
}

} // namespace

namespace Ui {

// The button comes back without a parent; it gets one when the layout it is added to becomes part
// of the panel.
QToolButton* EditMode::makeToolButton(const char* velmorId, int width, int height)
{
    auto* button = new QToolButton();
    button->setProperty("velmorID", QVariant(QString::fromLatin1(velmorId)));
    button->setProperty("margin", QVariant(QStringLiteral("noMargin")));
    button->setAttribute(Qt::WA_TranslucentBackground);
    button->setFixedSize(width, height);
    return button;
}

QLabel* EditMode::makeCaption(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setFont(captionFont());
    label->setStyleSheet(QStringLiteral("color: rgb(189, 189, 189)"));
    // The position in this list selects the caption's text later, so each call counts, and so does
    // its order. A null parent is fine for a label that goes into a layout.
    m_labels.append(label);
    return label;
}

void EditMode::setupToolBar()
{
    // Comes before the first picture is loaded, as the pixmaps below are read from resource paths.
    initEditModeResources();
    const QString pictures[5] = {QStringLiteral(":/images/sub_pop_01.png"),
        QStringLiteral(":/images/sub_pop_02.png"), QStringLiteral(":/images/sub_pop_03.png"),
        QStringLiteral(":/images/sub_pop_03.png"), QStringLiteral(":/images/sub_pop_03.png")};

    m_toolBarWidget = new EditModeWidget();
    m_toolBarProxy = new QGraphicsProxyWidget();
    // Above the eraser's 40, so the eraser passes beneath the panel.
    m_toolBarProxy->setZValue(50);
    m_toolBarWidget->setAutoFillBackground(true);
    QPalette palette = m_toolBarWidget->palette();
    palette.setBrush(
        QPalette::All, QPalette::Window, QBrush(QPixmap(QStringLiteral(":/images/edit_bkg.png"))));
    m_toolBarWidget->setPalette(palette);

    m_mainLayout = new QVBoxLayout(m_toolBarWidget);
    m_mainLayout->setContentsMargins(7, 7, 7, 7);
    m_mainLayout->setSpacing(3);
    // Five sections, addressed by index from here on: 0 lies under the hint, 1 holds the colours,
    // 2 the background, 3 the rotation and 4 the eraser.
    for (const QString& picture : pictures) {
        auto* section = new QLabel();
        section->setPixmap(QPixmap(picture));
        m_sectionLayouts.append(new QVBoxLayout(section));
        m_sectionLabels.append(section);
        m_mainLayout->addWidget(section);
    }
    // Has no height until updateToolBar needs to stretch the panel, and stands between the
    // sections and the buttons so that the buttons are pushed to the bottom.
    m_spacer = new QWidget();
    m_spacer->setFixedSize(0, 0);
    m_spacer->setStyleSheet(QStringLiteral("background: red;"));
    m_mainLayout->addWidget(m_spacer);
    m_buttonLayout = new QHBoxLayout();
    m_mainLayout->addLayout(m_buttonLayout);

    // updateToolBar compares against the previous scale, so it needs a starting value.
    m_scale = 1.0;
    // A child of the panel but in no layout; it is therefore positioned by hand here and in
    // updateToolBarPosition.
    m_hintLabel = new QLabel(m_toolBarWidget);
    createControls();

    m_toolBarProxy->setWidget(m_toolBarWidget);
    // Needs the finished controls, because the panel's size hint decides the scale and the
    // position.
    updateToolBar();
    QLOG_INFO(editLogger()) << " scale = " << m_scale
                            << " toolBar height = " << m_toolBarWidget->sizeHint().height()
                            << " toolBar width() = " << m_toolBarWidget->sizeHint().width();
    addItem(m_toolBarProxy);

    // The hint picture covers the first section, which has no controls.
    const QPixmap hint(QStringLiteral(":/images/edit_hint.png"));
    m_hintLabel->setPixmap(hint);
    m_hintLabel->move(m_sectionLabels.first()->pos());
    m_hintLabel->setFixedSize(hint.size());
    // Last, as it replaces the placeholder captions and measures the finished buttons.
    retranslateUi();
}

// The order of these calls fixes the order of the captions in m_labels. The restart caption comes
// first and lies on the hint picture, not in a section.
void EditMode::createControls()
{
    QLabel* restart = makeCaption(tr("Restart scan"), m_hintLabel);
    restart->move(50, 228);
    restart->setFixedWidth(m_toolBarWidget->sizeHint().width() - 70);

    createColorControls();
    createBackgroundControls();
    createRotationControls();
    createEraserControls();
    createButtonRow();
}

void EditMode::createColorControls()
{
    QVBoxLayout* section = m_sectionLayouts[1];
    section->setSpacing(0);
    const int margin = section->contentsMargins().top();
    section->setContentsMargins(4, margin, 4, margin);
    for (const SliderLayout& layout : kSliders) {
        auto* pair = new QVBoxLayout();
        // Only a placeholder; retranslateUi sets the real caption by index.
        pair->addWidget(makeCaption(QStringLiteral("text"), nullptr));
        auto* slider = new QSlider(Qt::Horizontal);
        styleSlider(slider, layout.velmorId);
        slider->setFocusPolicy(Qt::StrongFocus);
        slider->setRange(layout.minimum, layout.maximum);
        slider->blockSignals(true);
        // Equals the middle of the range as long as the minimum is not above 0: (179 - 179) / 2 is
        // 0 for hue and (510 - 0) / 2 is 255 for saturation. resetFilter goes back to the same
        // values.
        slider->setValue((layout.maximum - std::abs(layout.minimum)) / 2);
        slider->blockSignals(false);
        // About a hundredth of the range in whole steps: 358 / 100 gives 3 for hue, with 15 for a
        // page; contrast gets 2 and 10. A range below 100 would give a step of 0.
        slider->setSingleStep((layout.maximum - layout.minimum) / 100);
        slider->setPageStep(5 * slider->singleStep());
        pair->addWidget(slider);
        section->addLayout(pair);
        m_sliders.insert(layout.key, slider);

        // Copied so that the lambda holds the key itself and not a reference to the loop's table
        // row.
        const Sliders key = layout.key;
        connect(slider, &QSlider::sliderReleased, this, [this, key] { sliderLetGo(key); });
    }
    // Value changes are connected apart from the release above: these render large steps at once,
    // while the release applies what a drag left over.
    connect(m_sliders[Sliders_Hue], &QSlider::valueChanged, this, &EditMode::hueChanged);
    connect(m_sliders[Sliders_Saturation], &QSlider::valueChanged, this, &EditMode::saturationChanged);
    connect(m_sliders[Sliders_Brightness], &QSlider::valueChanged, this, &EditMode::brightnessChanged);
    connect(m_sliders[Sliders_Contrast], &QSlider::valueChanged, this, &EditMode::contrastChanged);
}

void EditMode::createBackgroundControls()
{
    QVBoxLayout* section = m_sectionLayouts[2];
    section->addWidget(makeCaption(tr("Background"), nullptr));
    auto* row = new QHBoxLayout();
    // The brush is what the scene paints, while the colour is what goes into the settings. They
    // differ for transparency, where a checkerboard stands for TRANSPARENT_BACKGROUND.
    const struct {
        BackgroundColor key;
        const char* velmorId;
        QBrush brush;
        QColor color;
        void (EditMode::*slot)();
    } choices[] = {
        {BackgroundColor_White, "colorWhite", QBrush(QColor(255, 255, 255), Qt::SolidPattern),
            QColor(255, 255, 255), &EditMode::changeColorClickedWhite},
        {BackgroundColor_Black, "colorBlack", QBrush(QColor(0, 0, 0), Qt::SolidPattern), QColor(0, 0, 0),
            &EditMode::changeColorClickedBlack},
        {BackgroundColor_Transparent, "colorTransparent", QBrush(checkerboard()), TRANSPARENT_BACKGROUND,
            &EditMode::changeColorClickedTransparent},
    };
    for (const auto& choice : choices) {
        QToolButton* button = makeToolButton(choice.velmorId, 25, 25);
        button->setIcon(swatch(choice.brush));
        row->addWidget(button);
        // changeColorClicked finds an entry by its key, and cancelClicked finds it by comparing
        // its colour with the stored one, so the colours must differ from each other.
        m_colorButtons.insert(choice.key, ColorButton{button, choice.brush, choice.color});
        connect(button, &QToolButton::clicked, this, choice.slot);
    }
    row->addStretch();
    section->addLayout(row);
}

void EditMode::createRotationControls()
{
    QVBoxLayout* section = m_sectionLayouts[3];
    section->setSpacing(0);
    section->addWidget(makeCaption(tr("Rotate"), nullptr));
    auto* row = new QHBoxLayout();
    m_ccwButton = makeToolButton("rotationCcw", 34, 34);
    m_ccwButton->setIcon(turnIcon(false));
    m_cwButton = makeToolButton("rotationCw", 34, 34);
    m_cwButton->setIcon(turnIcon(true));
    row->addWidget(m_ccwButton);
    row->addWidget(m_cwButton);
    row->addStretch();
    section->addLayout(row);
    connect(m_ccwButton, &QToolButton::clicked, this, &EditMode::ccwRotateClicked);
    connect(m_cwButton, &QToolButton::clicked, this, &EditMode::cwRotateClicked);
}

void EditMode::createEraserControls()
{
    QVBoxLayout* section = m_sectionLayouts[4];
    section->setSpacing(0);
    section->addWidget(makeCaption(tr("Eraser"), nullptr));

    // A repeated call replaces the eraser, so the old item is taken out of the scene and deleted
    // first.
    if (m_eraserItem) {
        removeItem(m_eraserItem);
        delete m_eraserItem;
    }
    m_eraserItem = new EraserItem();
    // Kept outside the view and hidden until the button is switched on; from then on
    // mouseMoveEvent brings it to the pointer.
    m_eraserItem->setPos(-100, -100);
    m_eraserItem->setZValue(40);
    m_eraserItem->hide();
    addItem(m_eraserItem);
    connect(m_eraserItem, &EraserItem::eraseClicked, this, &EditMode::eraseClicked);
    connect(m_eraserItem, &EraserItem::eraseMoved, this, &EditMode::eraseMoved);

    auto* row = new QHBoxLayout();
    m_eraserButton = makeToolButton("eraser", 30, 30);
    m_eraserButton->setCheckable(true);
    m_eraserButton->setChecked(false);
    m_eraserButton->setIcon(eraserIcon());
    m_eraserSlider = new QSlider(Qt::Horizontal);
    styleSlider(m_eraserSlider, "sliderContrast");
    m_eraserSlider->setRange(11, 500);
    m_eraserSlider->setValue(50);
    // Set by hand because the slider is connected only further down, so its start value of 50
    // would not reach the eraser.
    m_eraserItem->setSize(m_eraserSlider->value());
    row->addWidget(m_eraserButton);
    row->addWidget(m_eraserSlider);
    section->addLayout(row);
    connect(m_eraserButton, &QToolButton::toggled, this, &EditMode::eraserClicked);
    connect(m_eraserSlider, &QSlider::valueChanged, this, &EditMode::eraserSizeChanged);
}

void EditMode::createButtonRow()
{
    m_cancelButton = makeToolButton("editCancel", 100, 39);
    m_cancelButton->setObjectName(QStringLiteral("EditMode::CancelButton"));
    m_acceptButton = makeToolButton("editOk", 100, 39);
    m_acceptButton->setObjectName(QStringLiteral("EditMode::AcceptButton"));
    m_buttonLayout->addWidget(m_cancelButton);
    m_buttonLayout->addWidget(m_acceptButton);
    // The lambda matters here: clicked carries a checked flag, false for such a button. Connected
    // directly, it would arrive as notify, and the cancel would send neither editDone nor
    // hideRequested.
    connect(m_cancelButton, &QToolButton::clicked, this, [this] { cancelClicked(true); });
    connect(m_acceptButton, &QToolButton::clicked, this, [this] { acceptClicked(ECloseReason_Accept); });
}

void EditMode::retranslateUi()
{
    if (m_labels.isEmpty())
        return;
    QFont font = m_labels.first()->font();
    font.setPixelSize(12);
    // Bounded by both lists, so a label without a caption keeps its present text.
    for (int i = 0; i < m_labels.size() && i < int(std::size(kCaptions)); ++i) {
        m_labels[i]->setText(QCoreApplication::translate("QObject", kCaptions[i]));
        m_labels[i]->setFont(font);
    }

    const QString ok = tr("OK");
    const QString cancel = tr("Cancel");
    const QRect geometry = m_acceptButton->geometry();
    // Right minus left is one less than the width, so a button 100 wide leaves 92 for the text.
    // Both buttons share one font so that they look alike.
    const QFont buttonFont = fitFont({ok, cancel}, geometry.right() - geometry.left() - 7);
    m_acceptButton->setText(ok);
    m_cancelButton->setText(cancel);
    m_acceptButton->setFont(buttonFont);
    m_cancelButton->setFont(buttonFont);
    // After setFont, as the text is measured with the button's own font.
    elideButtonText(m_acceptButton);
    elideButtonText(m_cancelButton);

    // Keeps the smallest value on the left in right-to-left languages too.
    for (QSlider* slider : m_sliders)
        slider->setLayoutDirection(Qt::LeftToRight);
}

// Looks for a font size from 24 pixels downwards at which each single word is narrower than
// maxWidth. Without texts it returns 24.
QFont EditMode::fitFont(const QStringList& texts, int maxWidth)
{
    QFont font;
    font.setPixelSize(24);
    for (;;) {
        const QFontMetrics metrics(font);
        int size = font.pixelSize();
        bool lowered = false;
        for (const QString& text : texts) {
            for (const QString& word : text.split(QLatin1Char(' '), Qt::KeepEmptyParts)) {
                if (metrics.boundingRect(QRect(-42, -42, 420, 420), Qt::AlignCenter, word).width()
                    >= maxWidth) {
                    // Each word that is too wide takes off one pixel, so two such words lower the
                    // size by 2 in one pass.
                    --size;
                    lowered = true;
                }
            }
        }
        font.setPixelSize(std::max(size, 1));
        // The search stops at 17 or just below, even if a word is still too wide: from 18, two
        // wide words lead to 16, which is returned unmeasured. Shortening the text is then up to
        // elideButtonText. This limit also ends the loop when maxWidth is 0 or negative.
        if (!lowered || font.pixelSize() <= 17)
            return font;
    }
}

void EditMode::elideButtonText(QToolButton* button)
{
    const QFont font = button->font();
    const QFontMetrics metrics(font);
    const int room = button->width() - 8;
    if (metrics.horizontalAdvance(button->text()) >= room) {
        // The cut goes to the end of the reading direction, so the start of the word stays
        // readable.
        const bool rightToLeft = QLocale(m_config->language()).textDirection() == Qt::RightToLeft;
        button->setText(
            metrics.elidedText(button->text(), rightToLeft ? Qt::ElideLeft : Qt::ElideRight, room));
    }
    button->setFont(font);
}

void EditMode::updateToolBar()
{
    const double H = height();
    const auto logSizes
        = [this](const char* when) {
              QLOG_INFO(editLogger())
                  << when
                  << " m_toolBarWidget->sizeHint().height() = " << m_toolBarWidget->sizeHint().height()
                  << " m_toolBarWidget->sizeHint().width() = " << m_toolBarWidget->sizeHint().width()
                  << " m_spacer->size().height() = " << m_spacer->size().height()
                  << " m_spacer->size().width() = " << m_spacer->size().width();
          };
    QLOG_INFO(editLogger()) << " display height() = " << H << " display width() = " << width()
                            << " display's and toolbar height diff "
                            << H - m_toolBarWidget->sizeHint().height();
    // A scene this low has no useful size yet, and the scale would be close to 0.
    if (H < 10)
        return;
    // The spacer is part of the size hint, so a panel already stretched to this height ends here
    // and only has its position updated.
    if (std::abs(H - m_toolBarWidget->sizeHint().height()) < 10) {
        updateToolBarPosition();
        return;
    }
    // The spacer must go before the scale is worked out, or the panel would be measured with its
    // old filling. The fixed height loses the same amount.
    if (m_spacer->height() > 0) {
        const int spacerHeight = m_spacer->height();
        m_spacer->setFixedSize(0, 0);
        m_toolBarWidget->setFixedSize(m_toolBarWidget->width(), m_toolBarWidget->height() - spacerHeight);
    }
    logSizes(" Before scale height ");
    const double oldScale = m_scale;
    m_scale = H / m_toolBarWidget->sizeHint().height();
    QLOG_INFO(editLogger()) << " current scale = " << m_scale << " current old scale = " << oldScale;
    // Differences below one hundredth are not worth a new layout.
    if (std::abs(float(m_scale - oldScale)) < 0.01f) {
        updateToolBarPosition();
        return;
    }
    // The panel is never enlarged; spare height goes to the spacer instead. With a height of 900
    // and a hint of 700 the ratio is about 1.29, so the scale stays 1 and the spacer gets 200.
    // With a height of 560 the panel is drawn at 0.8.
    if (m_scale >= 1.0) {
        m_scale = 1.0;
        m_toolBarProxy->setScale(1.0);
        const int d = int(H - m_toolBarWidget->sizeHint().height());
        m_toolBarWidget->setFixedSize(m_toolBarWidget->width(), m_toolBarWidget->height() + d);
        m_spacer->setFixedSize(0, d);
    } else {
        m_spacer->setFixedSize(0, 0);
        m_toolBarProxy->setScale(m_scale);
    }
    updateToolBarPosition();
    logSizes(" After scale height ");
}

void EditMode::updateToolBarPosition()
{
    // Aligned to the right edge using the scaled width: in a scene 1200 wide, a panel of 250 at a
    // scale of 0.8 starts at 1000.
    m_toolBarProxy->setPos(width() - m_toolBarWidget->sizeHint().width() * m_scale, 0);
    // The layout may have moved the first section, and the hint does not follow it by itself.
    m_hintLabel->move(m_sectionLabels.first()->pos());
    m_toolBarProxy->setCursor(Qt::ArrowCursor);
    m_toolBarProxy->setZValue(50);
    m_toolBarProxy->setFlag(QGraphicsItem::ItemIsPanel);
    if (Utilities::ManageScreen::instance()->isRetina())
        m_toolBarProxy->setFlag(QGraphicsItem::ItemUsesExtendedStyleOption, false);
    QLOG_INFO(editLogger()) << " tool bar pos x = " << m_toolBarProxy->pos().x()
                            << " tool bar pos y = " << m_toolBarProxy->pos().y();
}

} // namespace Ui
