#include "scans/viewer/DefaultMode.h"

#include <QCoreApplication>
#include <QGraphicsView>
#include <QKeyEvent>
#include <QLinearGradient>

namespace Ui {

DefaultMode::DefaultMode(QObject* parent)
    : BaseMode(EMode::EMode_Default, Software, QGraphicsView::CacheNone, QGraphicsView::MinimalViewportUpdate,
        parent)
{
    // The default pad spread carries the end colours over the whole scene.
    QLinearGradient gradient(QPointF(50, 50), QPointF(450, 300));
    gradient.setColorAt(0.0, QColor(50, 50, 50));
    gradient.setColorAt(1.0, QColor(120, 120, 120));
    setBackgroundBrush(gradient);
}

void DefaultMode::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape)
        emit hideRequested();
    else if (isQuitShortcut(event))
        QCoreApplication::exit(0);
    // Not passed on: the idle mode swallows every other key.
    event->accept();
}

} // namespace Ui
