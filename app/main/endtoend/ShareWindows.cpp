/*
 * Finds share menu entries and windows among live Qt objects by text, class name or object name; a
 * miss gives null, -1 or false.
 */
#include "ShareWindows.h"

#include "shell/mainwindow/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QStackedWidget>

namespace endtoend {

QAction* shareMenuEntry(shell::MainWindow& window, const QString& text)
{
    for (QAction* action : window.shareMenu() ? window.shareMenu()->actions() : QList<QAction*>())
        if (action->text() == text)
            return action;
    return nullptr;
}

QMainWindow* shownShareWindow(const char* className)
{
    // The first visible match ends the search, even if the cast then yields null.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (qstrcmp(widget->metaObject()->className(), className) == 0 && widget->isVisible())
            return qobject_cast<QMainWindow*>(widget);
    return nullptr;
}

int pageOf(QWidget* window)
{
    auto* pages = window ? window->findChild<QStackedWidget*>(QStringLiteral("stackedWidget")) : nullptr;
    // Also -1 when the stack has no pages.
    return pages ? pages->currentIndex() : -1;
}

bool overlayShown(QWidget* window)
{
    // The first Overlay found decides, even when hidden.
    for (QWidget* child : window->findChildren<QWidget*>())
        if (qstrcmp(child->metaObject()->className(), "Overlay") == 0)
            return child->isVisible();
    return false;
}

} // namespace endtoend
