#pragma once

#include <QComboBox>

// A combo box that places its drop-down list itself, below the point where
// it was pressed, corrected for screens of different heights and kept inside
// the visible part of the main screen.
class CustomCombobox : public QComboBox {
    Q_OBJECT
public:
    explicit CustomCombobox(QWidget* parent);

    bool event(QEvent* event) override;
    void showPopup() override;

    // Where the list's top goes: below the press while the list fits above
    // the bottom of the visible area, else ending at that bottom, and never
    // above the menu bar.
    static int popupTop(int pressY, int listHeight, int visibleHeight, int offset, int menuBarHeight);

private:
    int m_pressY;
    QWidget* m_parent;
};
