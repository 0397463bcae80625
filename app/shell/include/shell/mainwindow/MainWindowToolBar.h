#pragma once

#include <QMenu>
#include <QPixmap>
#include <QToolBar>

namespace shell {

// The main window's toolbar: large buttons with text under the icon on a
// background picture, which is all the toolbar itself paints.
class MainWindowToolBar : public QToolBar {
    Q_OBJECT
public:
    explicit MainWindowToolBar(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void mirrorBackground();

    QPixmap m_background;
};

// The drop-down menu of a toolbar button. It opens shifted by the vertical
// screen offset and leaves the main window active while it is open.
class CustomActionMenu : public QMenu {
    Q_OBJECT
public:
    explicit CustomActionMenu(QWidget* parent);

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* m_parentWidget;
};

} // namespace shell
