#pragma once

#include <QFileDialog>
#include <QString>
#include <QWidget>

#include <functional>

// Input as a user gives it to dialogs under the run's X server.
namespace dialogdriver {

// Runs `user` once the widget that `find` returns is shown, from the event
// loop, so that a call that blocks in a dialog's loop (run()) can be made
// right after. A dialog left open by `user` is rejected, so a failed step
// never hangs the test.
void whenShown(const std::function<QWidget*()>& find, const std::function<void(QWidget*)>& user);

// Replaces the text of a line edit by typing, as a user does.
void typeInto(QWidget* lineEdit, const QString& text);
// Types the whole path into a Qt file dialog's name field and saves with
// Return once the dialog's accept button takes it. The folder's completion
// list fills in the background and may pop up at any moment, taking the
// Return meant for the dialog; then the user closes it and presses Return
// again. `beforeReturn`, when given, runs right before each Return press.
void saveAs(QFileDialog* dialog, const QString& path, const std::function<void()>& beforeReturn = {});
// Clicks the button with that text inside `parent`; false when none.
bool clickButton(QWidget* parent, const QString& text);
// The visible message box with the given parent, or null.
QWidget* messageBoxOf(QWidget* parent);
// Saves a picture of the widget as `name` in the suite's output folder.
void savePicture(QWidget* widget, const char* suite, const char* name);

} // namespace dialogdriver
