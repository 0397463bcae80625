/*
 * Fits text into a width, either by shrinking a font until a set of texts fits or by eliding a
 * button's caption while its tooltip keeps the whole.
 */
#include "services/text/ButtonText.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLocale>

#include <algorithm>

namespace Utilities {

QFont computeOptimalFont(const QStringList& texts, int width, int startPixelSize, int minPixelSize)
{
    QFont font = QGuiApplication::font();
    font.setPixelSize(std::max(1, startPixelSize));
    // A minimum below one pixel would never be reached.
    const int floor = std::max(1, minPixelSize);
    for (;;) {
        const QFontMetrics metrics(font);
        bool lowered = false;
        for (const QString& text : texts) {
            // metrics keep the size from the start of the pass, so each text too wide takes off
            // one pixel: three of them at 20 leave 17 for the next pass. A text exactly as wide as
            // width counts as too wide.
            if (metrics.boundingRect(text).width() >= width && font.pixelSize() > 1) {
                font.setPixelSize(font.pixelSize() - 1);
                lowered = true;
            }
        }
        // Reaching the floor also ends the search, so the texts may still be too wide for the font
        // returned.
        if (!lowered || font.pixelSize() <= floor)
            return font;
    }
}

// Starts from the text the button shows now, so set the full caption again before another call,
// for example after a resize.
void elideButtonTextIfNeeded(QAbstractButton* button, const QString& localeName, int margin)
{
    if (!button)
        return;
    const QFont font = button->font();
    const QFontMetrics metrics(font);
    const QString caption = button->text();
    const int textWidth = metrics.horizontalAdvance(caption);
    const bool rightToLeft = QLocale(localeName).textDirection() == Qt::RightToLeft;
    // A button 100 wide with a margin of 12 leaves 80: a caption of 79 is shown whole without a
    // tooltip, one of 80 whole with a tooltip, and one of 81 elided.
    const int available = button->width() - margin - 8;

    QString shown = caption;
    if (textWidth < available) {
        button->setToolTip(QString());
    } else {
        // Eliding measures with sub-pixel advances: a caption exactly as wide
        // as the room must stay whole.
        if (textWidth > available)
            shown = metrics.elidedText(caption, rightToLeft ? Qt::ElideLeft : Qt::ElideRight, available);
        button->setToolTip(caption);
    }
    button->setText(shown);
    button->setFont(font);
}

} // namespace Utilities
