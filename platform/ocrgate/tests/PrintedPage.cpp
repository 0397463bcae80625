/*
 * Draws known lines as a page image and scores recognised text against them, passing both sides
 * through the same word splitter.
 */
#include "PrintedPage.h"

#include <QFont>
#include <QPainter>
#include <QRegularExpression>

namespace {

// 300 dots per inch / 0.0254 m per inch = 11811.
constexpr int kDotsPerMeter300 = 11811;

QStringList words(const QString& text)
{
    // Without Qt's Unicode option \w covers ASCII only, so "Straße" yields "stra" and "e" on both
    // sides.
    return text.toLower().split(QRegularExpression(QStringLiteral("[^\\w]+")), Qt::SkipEmptyParts);
}

} // namespace

QImage printedPage(const QStringList& lines)
{
    // A4 width at 300 dpi; 12-point print is 50 pixels high.
    const int lineHeight = 80;
    // Four lines give a height of 620, with baselines at 200, 280, 360 and 440.
    QImage page(2480, 300 + lineHeight * lines.size(), QImage::Format_RGB32);
    page.setDotsPerMeterX(kDotsPerMeter300);
    page.setDotsPerMeterY(kDotsPerMeter300);
    page.fill(Qt::white);
    QPainter painter(&page);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(50);
    painter.setFont(font);
    painter.setPen(Qt::black);
    int y = 200;
    for (const QString& line : lines) {
        painter.drawText(200, y, line);
        y += lineHeight;
    }
    return page;
}

double wordsFound(const QStringList& expectedLines, const QString& found)
{
    const QStringList expected = words(expectedLines.join(QLatin1Char(' ')));
    QStringList pool = words(found);
    int hits = 0;
    for (const QString& word : expected) {
        const int at = pool.indexOf(word);
        if (at >= 0) {
            ++hits;
            pool.removeAt(at);
        }
    }
    // Nothing expected counts as all found, avoiding 0 / 0.
    return expected.isEmpty() ? 1.0 : double(hits) / expected.size();
}
