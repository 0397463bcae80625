#pragma once

#include "shell/startup/StartupParts.h"

#include <QMainWindow>

class QLabel;

namespace shell {

// The main window until the full one with its controller is built: the
// program's title, a line that says the program runs, and File > Quit.
// Closing it quits the program: the full window may hide, since its tray
// icon brings it back, but this one has no tray icon, and a program left
// running without any window would be out of the user's reach.
class PlainMainWindow : public QMainWindow, public ShellWindow {
    Q_OBJECT
public:
    PlainMainWindow(const MainWindowArgs& args, const QString& title);

    QWidget* widget() override { return this; }
    void init() override;
    void ocrInitialized(bool available, const QString& ocrPath) override;
    void installXskn(const QString& path) override;
    void showAndActivate() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QLabel* m_status;
};

} // namespace shell
