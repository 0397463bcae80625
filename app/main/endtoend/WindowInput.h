#pragma once

#include <QString>

#include <functional>

class QAction;
class QFileDialog;
class QLineEdit;
class QMenu;
class QMenuBar;
class QWidget;

// Input to the program's windows as a user gives it, under the run's X
// server; a step that cannot be taken is a test failure, never a hang.
namespace endtoend {

// Runs `user` from the event loop once `find` gives a shown widget, so that
// a click that blocks in the widget's own loop can be made right after. A
// dialog the user's steps leave open is rejected: a failed step never hangs.
void whenShown(const std::function<QWidget*()>& find, const std::function<void(QWidget*)>& user);

// Replaces the text of the line edit by typing.
void typeInto(QLineEdit* edit, const QString& text);

// In Qt's file dialog: goes to the folder (typed, then Return) unless the
// dialog is there already, then types the name and Return, closing the
// folder completion when it pops up as a user would.
void saveInFolder(QFileDialog* dialog, const QString& folder, const QString& name);

// Opens the menu of the menu bar and clicks the action in it, as a user does.
// `beforeClick` runs once the menu is open.
void chooseFromMenu(QMenuBar* bar, QMenu* menu, QAction* action, const std::function<void()>& beforeClick = {});

// Clicks the shown, enabled button with that text inside `parent`; false
// when there is none.
bool clickButton(QWidget* parent, const QString& text);

} // namespace endtoend
