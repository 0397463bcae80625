/*
 * Opens the combo box list at the height of the last mouse press. event() records the press, then
 * showPopup() lets Qt place the list and moves its frame vertically. Without any press the
 * recorded height is still 0.
 */
#include "services/workspace/CustomCombobox.h"

#include "services/workspace/ManageScreen.h"
#include "services/workspace/Workspace.h"

#include <QFrame>
#include <QMouseEvent>

CustomCombobox::CustomCombobox(QWidget* parent)
    : QComboBox(parent)
    , m_pressY(0)
    , m_parent(parent)
{
}

bool CustomCombobox::event(QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress)
        m_pressY = qRound(static_cast<QMouseEvent*>(event)->screenPos().y());
    return QComboBox::event(event);
}

// Press 900, list 300, visible 1000, offset 0: 1200 does not fit, so the top is 700. A list taller
// than the screen is held at the upper limit, cutting off its bottom.
int CustomCombobox::popupTop(int pressY, int listHeight, int visibleHeight, int offset, int menuBarHeight)
{
    int top = pressY + listHeight < visibleHeight ? pressY + offset : offset + visibleHeight - listHeight;
    if (top < menuBarHeight + offset)
        top = menuBarHeight + offset;
    return top;
}

void CustomCombobox::showPopup()
{
    QComboBox::showPopup();
    QFrame* frame = findChild<QFrame*>();
    if (!frame)
        return;
    const int offset = Utilities::ManageScreen::instance()->screenHeightMigration();
    int visibleWidth = 0, visibleHeight = 0, menuBarHeight = 0;
    mac::getMainScreenVisibleResolution(visibleWidth, visibleHeight);
    mac::getMenuBarHeight(menuBarHeight);
    const QRect geometry = frame->geometry();
    frame->move(geometry.x(), popupTop(m_pressY, geometry.height(), visibleHeight, offset, menuBarHeight));
    if (m_parent)
        m_parent->activateWindow();
}
