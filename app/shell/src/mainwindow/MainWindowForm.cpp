#include "shell/mainwindow/MainWindowForm.h"

#include "shell/mainwindow/MainWindowToolBar.h"
#include "shell/previews/ImagePreview.h"

#include <QAction>
#include <QFrame>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPalette>
#include <QVBoxLayout>

namespace shell {

namespace {

QAction* makeAction(QMainWindow* window, const char* name, bool checkable = false)
{
    auto* action = new QAction(window);
    action->setObjectName(QLatin1String(name));
    action->setCheckable(checkable);
    action->setIconVisibleInMenu(false);
    return action;
}

} // namespace

void Ui_MainWindow::setupUi(QMainWindow* window)
{
    window->setObjectName(QStringLiteral("MainWindow"));
    window->resize(320, 518);
    window->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    window->setMinimumSize(0, 0);
    window->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    window->setUnifiedTitleAndToolBarOnMac(false);

    actionAbout = makeAction(window, "actionAbout");
    actionSave = makeAction(window, "actionSave");
    actionQuit = makeAction(window, "actionQuit");
    actionCopyImage = makeAction(window, "actionCopyImage");
    actionEdit = makeAction(window, "actionEdit");
    actionShowGuidance = makeAction(window, "actionShowGuidance", true);
    actionShowGuidance->setVisible(false);
    actionShare = makeAction(window, "actionShare");
    actionApps = makeAction(window, "actionApps");
    actionPrint = makeAction(window, "actionPrint");
    actionOnlineHelp = makeAction(window, "actionOnlineHelp");
    actionOptions = makeAction(window, "actionOptions");
    actionCopyOcrText = makeAction(window, "actionCopyOcrText");
    actionManageApps = makeAction(window, "actionManageApps");
    actionCheckForUpdate = makeAction(window, "actionCheckForUpdate");
    actionSaveRecordedScan = makeAction(window, "actionSaveRecordedScan");
    actionCopy = makeAction(window, "actionCopy");

    centralwidget = new QWidget(window);
    centralwidget->setObjectName(QStringLiteral("centralwidget"));
    centralwidget->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::MinimumExpanding);
    verticalLayout = new QVBoxLayout(centralwidget);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    verticalLayout->setSizeConstraint(QLayout::SetMaximumSize);

    preview = new ImagePreview(centralwidget);
    preview->setObjectName(QStringLiteral("preview"));
    preview->setFrameShape(QFrame::NoFrame);
    preview->setFrameShadow(QFrame::Plain);
    preview->setLineWidth(1);
    preview->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    preview->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalLayout->addWidget(preview);

    fileViewFrame = new QFrame(centralwidget);
    fileViewFrame->setObjectName(QStringLiteral("fileViewFrame"));
    fileViewFrame->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    fileViewLayout = new QVBoxLayout(fileViewFrame);
    fileViewLayout->setObjectName(QStringLiteral("fileViewLayout"));
    fileViewLayout->setSpacing(0);
    fileViewLayout->setContentsMargins(0, 0, 0, 0);
    fileViewLayout->setSizeConstraint(QLayout::SetMinimumSize);

    line = new QFrame(fileViewFrame);
    line->setObjectName(QStringLiteral("line"));
    line->setMaximumSize(320, 2);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Active, QPalette::WindowText, QColor(240, 240, 240));
    palette.setColor(QPalette::Inactive, QPalette::WindowText, QColor(240, 240, 240));
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(120, 120, 120));
    line->setPalette(palette);
    line->setFrameShadow(QFrame::Plain);
    line->setLineWidth(1);
    line->setFrameShape(QFrame::HLine);
    fileViewLayout->addWidget(line);
    verticalLayout->addWidget(fileViewFrame);
    window->setCentralWidget(centralwidget);

    menubar = new QMenuBar(window);
    menubar->setObjectName(QStringLiteral("menubar"));
    menubar->setGeometry(QRect(0, 0, 320, 22));
    menubar->setNativeMenuBar(true);
    menuFile = new QMenu(menubar);
    menuFile->setObjectName(QStringLiteral("menuFile"));
    menuEdit = new QMenu(menubar);
    menuEdit->setObjectName(QStringLiteral("menuEdit"));
    menuHelp = new QMenu(menubar);
    menuHelp->setObjectName(QStringLiteral("menuHelp"));
    menuOptions = new QMenu(menubar);
    menuOptions->setObjectName(QStringLiteral("menuOptions"));
    window->setMenuBar(menubar);

    toolBar = new MainWindowToolBar(window);
    toolBar->setObjectName(QStringLiteral("toolBar"));
    toolBar->setMinimumSize(0, 0);
    toolBar->setMaximumSize(16777215, 16777215);
    toolBar->setMovable(false);
    toolBar->setFloatable(false);
    toolBar->setAllowedAreas(Qt::TopToolBarArea);
    toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    window->addToolBar(Qt::TopToolBarArea, toolBar);

    menubar->addAction(menuFile->menuAction());
    menubar->addAction(menuEdit->menuAction());
    menubar->addAction(menuOptions->menuAction());
    menubar->addAction(menuHelp->menuAction());
    menuFile->addSeparator();
    menuFile->addAction(actionSave);
    menuFile->addSeparator();
    menuFile->addAction(actionShare);
    menuFile->addAction(actionApps);
    menuFile->addSeparator();
    menuFile->addAction(actionPrint);
    menuFile->addSeparator();
    menuFile->addAction(actionQuit);
    menuEdit->addSeparator();
    menuEdit->addAction(actionEdit);
    menuEdit->addSeparator();
    menuEdit->addAction(actionCopyImage);
    menuEdit->addAction(actionCopyOcrText);
    menuOptions->addAction(actionOptions);
    menuOptions->addAction(actionManageApps);
    menuOptions->addSeparator();
    menuOptions->addAction(actionCheckForUpdate);
    menuHelp->addAction(actionOnlineHelp);
    menuHelp->addAction(actionShowGuidance);
    menuHelp->addSeparator();
    menuHelp->addAction(actionAbout);
    toolBar->addAction(actionSave);
    toolBar->addAction(actionCopy);
    toolBar->addAction(actionEdit);
    toolBar->addAction(actionShare);
    toolBar->addAction(actionApps);

    retranslateUi(window);
    QMetaObject::connectSlotsByName(window);
}

void Ui_MainWindow::retranslateUi(QMainWindow* window)
{
    window->setWindowTitle(tr("MainWindow"));
    actionAbout->setText(tr("&About"));
    actionSave->setText(tr("&Save As..."));
    actionSave->setIconText(tr("Save"));
    actionSave->setToolTip(tr("Save As"));
    actionQuit->setText(tr("&Quit"));
    actionCopyImage->setText(tr("&Copy Image"));
    actionCopyImage->setIconText(tr("Copy"));
    actionEdit->setText(tr("Edit Scan..."));
    actionEdit->setIconText(tr("Edit"));
    actionEdit->setToolTip(tr("Edit Scan..."));
    actionShowGuidance->setText(tr("Show Guidance"));
    actionShare->setText(tr("Share"));
    actionShare->setIconText(tr("Share"));
    actionApps->setText(tr("Apps"));
    actionApps->setIconText(tr("Apps"));
    actionPrint->setText(tr("&Print..."));
    actionOnlineHelp->setText(tr("Online Help..."));
    actionOptions->setText(tr("&Settings..."));
    actionCopyOcrText->setText(tr("Copy Text"));
    actionCopyOcrText->setToolTip(tr("Copy Text"));
    actionManageApps->setText(tr("Manage &Apps..."));
    actionCheckForUpdate->setText(tr("&Check for updates..."));
    actionCheckForUpdate->setIconText(tr("Check for updates"));
    actionCheckForUpdate->setToolTip(tr("Check for updates..."));
    actionSaveRecordedScan->setText(tr("Save Record As..."));
    actionCopy->setText(tr("Copy"));
    actionCopy->setIconText(tr("Copy"));
    actionCopy->setToolTip(tr("Copy"));
    menuFile->setTitle(tr("&File"));
    menuEdit->setTitle(tr("&Edit"));
    menuHelp->setTitle(tr("&Help"));
    menuOptions->setTitle(tr("&Options"));
    toolBar->setWindowTitle(tr("toolBar"));
}

} // namespace shell
