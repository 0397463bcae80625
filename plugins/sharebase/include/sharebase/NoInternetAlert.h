#pragma once

#include <QString>

class QWidget;

// Tells the user that a service's host cannot be reached: "The url %1 is
// not accessible." in the program's message box, modal, with an OK button.
namespace NoInternetAlert {

QString text(const QString& serviceUrl);
void show(QWidget* parent, const QString& serviceUrl);
// Any other sentence for the user in the same box.
void showText(QWidget* parent, const QString& text);

} // namespace NoInternetAlert
