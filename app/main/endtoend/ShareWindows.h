#pragma once

#include <QString>

class QAction;
class QMainWindow;
class QWidget;

namespace shell {
class MainWindow;
}

// A share extension's window as the end-to-end tests find it. The extension
// carries its own copy of the window's classes, so they are known by name.
namespace endtoend {

// The entry of the main window's share menu with that text; null while the
// menu has none.
QAction* shareMenuEntry(shell::MainWindow& window, const QString& text);
// The share window of the class named `className` while it shows, otherwise null.
QMainWindow* shownShareWindow(const char* className);
// The step the window shows (its stacked pages' index); -1 without a window.
int pageOf(QWidget* window);
// The cover the window lays over its steps while it works shows.
bool overlayShown(QWidget* window);

} // namespace endtoend
