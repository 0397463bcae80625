#pragma once

#include <QString>

#include <functional>

class QAction;
class QFileDialog;
class QMenu;
class QMenuBar;

// Input to the program's windows as a user gives it, under the run's X
// server, beside the dialog driver's; a step that cannot be taken is a test
// failure, never a hang.
namespace endtoend {

// In Qt's file dialog: goes to the folder (typed, then Return) unless the
// dialog is there already, then types the name and Return, closing the
// folder completion when it pops up as a user would.
void saveInFolder(QFileDialog* dialog, const QString& folder, const QString& name);

// Opens the menu of the menu bar and clicks the action in it, as a user does.
// `beforeClick` runs once the menu is open.
void chooseFromMenu(QMenuBar* bar, QMenu* menu, QAction* action, const std::function<void()>& beforeClick = {});

} // namespace endtoend
