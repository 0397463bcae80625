#pragma once

#include <QGraphicsItem>
#include <QRectF>

#include <functional>
#include <vector>

class ImageOverlay;
class QKeyEvent;
class RotationArrow;
class RotationGrid;
class SelectionFrame;
class SelectionHandle;

// The crop selection of the edit scene over its image item: the darkening
// overlay with its rubber band and pan, the frame, eight resize handles and
// the rotation arrow with its grid. The selection rectangle is in this
// item's own coordinates; a pan moves the item itself.
//
//     auto* selection = new SelectionItem(rect, imageItem, [&] { onNewSelection(); }, nullptr, scene);
//     selection->setHandleLimit(int(scene->width() - 222));
//
// Owns every part, the grid too although that is a top-level item of the
// scene. Delete it after removing it from the scene; a scene that is being
// destroyed deletes it before the grid (lower stacking value).
class SelectionItem : public QGraphicsItem {
public:
    using NewSelectionCallback = std::function<void()>;

    SelectionItem(const QRectF& rect, QGraphicsItem* imageItem, NewSelectionCallback onNewSelection,
        QGraphicsItem* parent, QGraphicsScene* scene);
    ~SelectionItem() override;

    void setSelectionRect(const QRectF& rect);
    QRectF selectionRect() const;
    // Turns the scan's view about the selection's centre and the selection
    // rectangle the other way, so a quarter turn swaps its sides.
    void rotate(float degrees);
    // Scene x that the right edge may not be dragged beyond (the tool panel).
    void setHandleLimit(int limit);
    int handleLimit() const { return m_handleLimit; }
    // Escape while a rubber band is drawn drops it and answers true.
    bool handleKeyPress(QKeyEvent* event);

    ImageOverlay* overlay() const { return m_overlay; }
    SelectionFrame* frame() const { return m_frame; }
    const std::vector<SelectionHandle*>& handles() const { return m_handles; }
    RotationGrid* grid() const { return m_grid; }
    RotationArrow* arrow() const { return m_arrow; }

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    ImageOverlay* m_overlay = nullptr;
    SelectionFrame* m_frame = nullptr;
    std::vector<SelectionHandle*> m_handles;
    RotationGrid* m_grid = nullptr;
    RotationArrow* m_arrow = nullptr;
    int m_handleLimit = 99999999;
};
