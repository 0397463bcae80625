/*
 * Builds a grid of thin lines once, in the constructor, and stays hidden until RotationArrow shows
 * it during a drag. It covers the smaller of scene and primary screen in each direction.
 */
#include "scans/tools/RotationGrid.h"

#include "services/workspace/Workspace.h"

#include <QGraphicsLineItem>
#include <QGraphicsScene>
#include <QPen>

#include <algorithm>
#include <cmath>

RotationGrid::RotationGrid(QGraphicsItem* parent, QGraphicsScene* scene)
    : QGraphicsItemGroup(parent)
{
    if (scene)
        scene->addItem(this);
    setZValue(30);
    hide();

    int w0 = 10000, h0 = 10000;
    if (scene) {
        w0 = int(float(scene->sceneRect().width()));
        h0 = int(float(scene->sceneRect().height()));
    }
    int sw = 0, sh = 0;
    mac::getPrimaryScreenResolution(sw, sh);
    const float W = float(std::min(w0, sw));
    const float H = float(std::min(h0, sh));
    // Without a usable size the group stays empty; this also keeps the division by H below valid.
    if (!(W > 0 && H > 0))
        return;
    // Rows are about 42 units high, and the columns follow so that cells come out nearly square:
    // 1680 x 1050 gives 25 rows and 40 columns, each 42 wide.
    const int rows = int(std::lround(H / 42.0f));
    const int cols = int(std::lround(W * float(rows) / H));

    const QPen pen(QBrush(Qt::darkGray), 0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    const auto addLine = [&](const QLineF& line) {
        auto* item = new QGraphicsLineItem(line, this);
        item->setPen(pen);
    };
    if (rows >= 2) {
        const float step = H / float(rows);
        for (int i = 1; i < rows; ++i)
            addLine(QLineF(-10, i * step, W + 10, i * step));
    }
    if (cols >= 2) {
        const float step = W / float(cols);
        for (int i = 1; i < cols; ++i)
            addLine(QLineF(i * step, -10, i * step, H + 10));
    }
}
