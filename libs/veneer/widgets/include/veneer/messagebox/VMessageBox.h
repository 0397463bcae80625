#pragma once

#include "veneer/VeneerExport.h"

#include <QMessageBox>

// The one message box of the program and the extensions: a standard message
// box with the frame icon of the skin, modal for the whole application, with
// one of three fixed button sets. exec() returns the position of the clicked
// button, so for the two-button sets the accepting answer gives 1 and the
// rejecting one (also Esc and closing the window) gives 0.
class VENEER_EXPORT VMessageBox : public QMessageBox {
    Q_OBJECT

public:
    // Any other value gives a box without buttons; the fixed underlying type
    // makes every int a value the enumeration can hold.
    enum EButt : int {
        EButt_Ok = 1,
        EButt_CancelOk = 2,
        EButt_NoYes = 3,
    };

    // The flag is kept for callers and has no effect.
    VMessageBox(QWidget* parent, EButt buttons, bool unused = false);
    // The title is not shown: the box carries no window title.
    VMessageBox(
        QWidget* parent, const QString& title, const QString& text, EButt buttons, bool unused = false);
    ~VMessageBox() override;

    void extendUi(const QString& title, const QString& text);
    void adjustButtons();

private:
    EButt m_buttons;
};
