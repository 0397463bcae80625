#pragma once

#include <QGraphicsView>
#include <QTest>
#include <QWindow>

// Mouse input in scene coordinates, sent to the view's window as a user's
// would be, so a held button stays held in the moves that follow.
class SceneMouse {
public:
    explicit SceneMouse(QGraphicsView* view = nullptr)
        : m_view(view)
    {
    }
    void setView(QGraphicsView* view) { m_view = view; }

    QWindow* window() const { return m_view->window()->windowHandle(); }
    QPoint at(const QPointF& scenePoint) const
    {
        return window()->mapFromGlobal(m_view->viewport()->mapToGlobal(m_view->mapFromScene(scenePoint)));
    }

    void press(
        const QPointF& p, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mousePress(window(), button, modifiers, at(p));
    }
    void moveTo(const QPointF& p) { QTest::mouseMove(window(), at(p)); }
    void release(
        const QPointF& p, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mouseRelease(window(), button, modifiers, at(p));
    }
    void click(const QPointF& p) { QTest::mouseClick(window(), Qt::LeftButton, {}, at(p)); }
    // A drag in several steps, as a hand moves.
    void drag(const QPointF& from, const QPointF& to, Qt::MouseButton button = Qt::LeftButton, int steps = 4)
    {
        press(from, button);
        for (int i = 1; i <= steps; ++i)
            moveTo(from + (to - from) * (double(i) / steps));
        release(to, button);
    }

private:
    QGraphicsView* m_view;
};
