#pragma once

class QMainWindow;
class QWidget;

// A share extension's window as the end-to-end tests find it. The extension
// carries its own copy of the window's classes, so they are known by name.
namespace endtoend {

// The share window of the class named `className` while it shows, otherwise null.
QMainWindow* shownShareWindow(const char* className);
// The step the window shows (its stacked pages' index); -1 without a window.
int pageOf(QWidget* window);
// The cover the window lays over its steps while it works shows.
bool overlayShown(QWidget* window);

} // namespace endtoend
