#pragma once

#include <QWidget>

// The edit scene's tool panel. It paints nothing itself: its background
// comes from automatic filling with the palette the edit scene gives it.
class EditModeWidget : public QWidget {
    Q_OBJECT
public:
    explicit EditModeWidget(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
