#pragma once

#include <QString>

#include <functional>

class QAction;
class QMenu;
class QMenuBar;

// Input to the program's windows as a user gives it, under the run's X
// server, beside the dialog driver's; a step that cannot be taken is a test
// failure, never a hang.
namespace endtoend {

// Opens the menu of the menu bar and clicks the action in it, as a user does.
// `beforeClick` runs once the menu is open.
void chooseFromMenu(
    QMenuBar* bar, QMenu* menu, QAction* action, const std::function<void()>& beforeClick = {});

} // namespace endtoend
