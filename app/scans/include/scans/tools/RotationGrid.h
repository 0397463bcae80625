#pragma once

#include <QGraphicsItemGroup>

// The reference grid shown while the scan is turned by hand: lines about 42
// units apart over the scene (at most the primary screen), top level in the
// scene, hidden otherwise. It does not turn with the scan.
class RotationGrid : public QGraphicsItemGroup {
public:
    RotationGrid(QGraphicsItem* parent, QGraphicsScene* scene);
};
