/*
 * Fits toolbar labels into buttons of a fixed size by finding one font size for them all and
 * cutting labels that are too wide even at the smallest. fitToolBarButtons goes over the actions
 * twice: first to measure and lower the common size, then to apply it as a style sheet.
 */
#include "shell/mainwindow/ToolBarFit.h"

#include <QAction>
#include <QFont>
#include <QFontMetrics>
#include <QToolBar>
#include <QToolButton>
#include <QVariant>

namespace shell {

namespace {

constexpr int kButtonWidth = 49;
constexpr int kButtonHeight = 56;
constexpr int kLabelLimit = 47;
// Font sizes in tenths of a point, so that the steps add up exactly.
constexpr int kStartTenths = 115;
constexpr int kSmallestTenths = 95;
const QLatin1String kEllipsis("...");

int labelWidth(const QFont& font, const QString& text)
{
    return QFontMetrics(font).horizontalAdvance(text);
}

QFont atTenths(QFont font, int tenths)
{
    font.setPointSizeF(tenths / 10.0);
    return font;
}

} // namespace

// Two characters go before the first measurement, then one at a time until the label and its dots
// fit. "Settings" starts as "Settin...", or as "...ttings" from right to left. If nothing fits,
// the dots alone are returned, even when wider than the limit.
QString elideLabel(const QString& label, const QFont& font, int limit, bool rightToLeft)
{
    QString shortened = label;
    auto drop = [&](int count) {
        count = qMin(count, shortened.size());
        if (rightToLeft)
            shortened.remove(0, count);
        else
            shortened.chop(count);
    };
    auto marked = [&] { return rightToLeft ? kEllipsis + shortened : shortened + kEllipsis; };
    drop(2);
    while (!shortened.isEmpty() && labelWidth(font, marked()) > limit)
        drop(1);
    return marked();
}

double fitToolBarButtons(QToolBar& toolBar, bool rightToLeft)
{
    int common = kStartTenths;
    for (QAction* action : toolBar.actions()) {
        auto* button = qobject_cast<QToolButton*>(toolBar.widgetForAction(action));
        if (!button)
            continue;
        button->setProperty("velmorID", QStringLiteral("actionButton"));
        button->setFixedWidth(kButtonWidth);
        button->setFixedHeight(kButtonHeight);

        // Each button starts from the size the earlier ones reached, so the common size can only
        // fall, from 11.5 down to 9.5 points.
        int tenths = common;
        QFont font = atTenths(button->font(), tenths);
        int width = labelWidth(font, action->iconText());
        // A width of exactly 47 still shrinks the font, but at the smallest size such a label
        // stays uncut.
        while (width >= kLabelLimit) {
            if (tenths > kSmallestTenths) {
                --tenths;
                font = atTenths(font, tenths);
                width = labelWidth(font, action->iconText());
                common = qMin(common, tenths);
                continue;
            }
            // Even the smallest size is too wide: the label is cut; its
            // font keeps the common size.
            if (width > kLabelLimit)
                action->setIconText(elideLabel(action->iconText(), font, kLabelLimit, rightToLeft));
            break;
        }
    }
    const double size = common / 10.0;
    const QString sheet = QStringLiteral("QToolButton[velmorID=\"actionButton\"]{font-size:%1pt;}")
                              .arg(QString::number(size, 'g'));
    // A second pass is needed because the common size is known only after the last button was
    // measured.
    for (QAction* action : toolBar.actions()) {
        if (auto* button = qobject_cast<QToolButton*>(toolBar.widgetForAction(action)))
            button->setStyleSheet(sheet);
    }
    return size;
}

} // namespace shell
