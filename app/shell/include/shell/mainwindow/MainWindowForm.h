#pragma once

#include <QCoreApplication>

class QAction;
class QFrame;
class QMainWindow;
class QMenu;
class QMenuBar;
class QVBoxLayout;
class QWidget;

namespace shell {

class ImagePreview;
class MainWindowToolBar;

// The main window's form: actions, menus, toolbar, the preview and the
// frame of the format strip. Texts are translated in the context "MainWindow".
class Ui_MainWindow {
    Q_DECLARE_TR_FUNCTIONS(MainWindow)
public:
    QAction* actionAbout = nullptr;
    QAction* actionSave = nullptr;
    QAction* actionQuit = nullptr;
    QAction* actionCopyImage = nullptr;
    QAction* actionEdit = nullptr;
    QAction* actionShowGuidance = nullptr;
    QAction* actionShare = nullptr;
    QAction* actionApps = nullptr;
    QAction* actionPrint = nullptr;
    QAction* actionOnlineHelp = nullptr;
    QAction* actionOptions = nullptr;
    QAction* actionCopyOcrText = nullptr;
    QAction* actionManageApps = nullptr;
    QAction* actionCheckForUpdate = nullptr;
    QAction* actionSaveRecordedScan = nullptr;
    QAction* actionCopy = nullptr;
    QWidget* centralwidget = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    ImagePreview* preview = nullptr;
    QFrame* fileViewFrame = nullptr;
    QVBoxLayout* fileViewLayout = nullptr;
    QFrame* line = nullptr;
    QMenuBar* menubar = nullptr;
    QMenu* menuFile = nullptr;
    QMenu* menuEdit = nullptr;
    QMenu* menuHelp = nullptr;
    QMenu* menuOptions = nullptr;
    MainWindowToolBar* toolBar = nullptr;

    void setupUi(QMainWindow* window);
    void retranslateUi(QMainWindow* window);
};

} // namespace shell
