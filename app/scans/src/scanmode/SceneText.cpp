/*
 * Renders a single line of text in light grey on a transparent pixmap just large enough for it,
 * for captions such as the memory bar's.
 */
#include "scanmode/SceneText.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextOption>

namespace Ui {

QPixmap renderSceneText(const QString& text, const QFont& font)
{
    const QSize size = QFontMetrics(font).size(Qt::TextSingleLine, text);
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setFont(font);
    painter.setPen(QColor(217, 217, 217, 255));
    painter.drawText(QRectF(0, 0, size.width(), size.height()), text, QTextOption());
    return pixmap;
}

} // namespace Ui
