#include "sharebase/Overlay.h"

#include <QPainter>

Overlay::Overlay(QWidget* parent)
    : QWidget(parent)
    , m_message(tr("Wait..."))
{
}

void Overlay::setProgress(int progress)
{
    m_progress = progress;
    if (isVisible())
        update();
}

QString Overlay::message() const
{
    return m_progress >= 0 ? QStringLiteral("%1 %2%").arg(m_message).arg(m_progress) : m_message;
}

void Overlay::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect area(0, 0, width(), height());
    painter.fillRect(area, QColor(0, 0, 0, 100));
    painter.setPen(Qt::white);
    // The family as a string of its own, not a literal of this module: Qt's
    // font cache keeps it after the module is unloaded.
    painter.setFont(QFont(QString::fromLatin1("Arial"), 14));
    painter.drawText(area, Qt::AlignCenter, message());
}
