#include "shell/mainwindow/MainWindow.h"

#include "MainWindowLog.h"
#include "shell/controller/ControlWindow.h"
#include "shell/mainwindow/MainWindowToolBar.h"
#include "shell/mainwindow/ReachabilityCheck.h"
#include "shell/mainwindow/WindowPlacement.h"
#include "shell/mainwindow/WirelessStatus.h"
#include "shell/previews/FilePreviewModel.h"
#include "shell/previews/FileView.h"
#include "shell/previews/ImagePreview.h"
#include "shell/previews/NotificationItem.h"
#include "shell/windows/TrayIcon.h"
#include "shell/windows/WindowManager.h"

#include "dialogs/DialogSettings.h"
#include "logbook/PathsPool.h"
#include "services/application/CustomApplication.h"
#include "services/usage/UtilizationLogger.h"
#include "veneer/ConfigKeys.h"
#include "veneer/ConfigUi.h"
#include "veneer/Enums.h"
#include "veneer/LocaleNotifications.h"
#include "veneer/SystemLanguage.h"
#include "veneer/assets/BluetoothUiManager.h"
#include "veneer/languages/Internationalization.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QIcon>
#include <QImage>
#include <QScreen>

// The built-in skin's pictures live in this static library.
static void initSkinResources()
{
    Q_INIT_RESOURCE(quillpad_skin);
}

namespace shell {

namespace {

const char* const kConstructorSignature
    = "MainWindow::MainWindow(System::CrashHandler *, PluginManager *, bool, QWidget *)";
const char* const kDestructorSignature = "virtual MainWindow::~MainWindow()";
const QLatin1String kFrameIcon128(":/icon_frame_128x128.png");
const QLatin1String kFrameIcon48(":/icon_frame_48x48.png");

} // namespace

int primaryScreenIndex()
{
    return int(QGuiApplication::screens().indexOf(QGuiApplication::primaryScreen()));
}

namespace {

const pb_utilities::PathsPool& paths()
{
    return *pb_utilities::GenericLazySingleton<pb_utilities::PathsPool>::instance();
}

} // namespace

MainWindow::MainWindow(const MainWindowArgs& args, MainWindowParts parts, QWidget* parent)
    : QMainWindow(parent)
    , m_parts(std::move(parts))
    , m_configUi(std::make_unique<pb_utilities::ConfigUi>())
    , m_ui(std::make_unique<Ui_MainWindow>())
    , m_extensions(args.extensionHost)
    , m_startedHidden(args.startHidden)
{
    Logging::Secret::configureProperties(paths().logDir(), paths().logPropertyPath());
    mainWindowTrace("Entering", kConstructorSignature);
    initSkinResources();
    if (!m_parts.skin)
        m_parts.skin = builtInSkin(args.windowTitle);
    m_ui->setupUi(this);

    setMinimumWidth(340);
    m_bluetoothUiManager = std::make_unique<BluetoothUiManager>();
    setMinimumHeight(480);
    setGeometry(0, 0, 340, 480);
    setContextMenuPolicy(Qt::NoContextMenu);

    m_skinAnnouncesChanges = m_parts.skin && m_parts.skin->onSkinChanged(this, [this] { reinitUi(); });

    if (!m_parts.controller.windowTitle)
        m_parts.controller.windowTitle
            = [this] { return m_parts.skin ? m_parts.skin->windowTitle() : QString(); };
    if (!m_parts.controller.showClosingNotice)
        m_parts.controller.showClosingNotice = [this](const QString&) { showClosingMessage(); };
    // The window manager, made in init() before the controller's first
    // viewer, keeps each new viewer's window.
    if (!m_parts.controller.onNewViewer)
        m_parts.controller.onNewViewer = [this](Viewer& viewer) {
            if (m_windowManager)
                m_windowManager->setScanViewer(viewer.window());
        };
    m_controlWindow = new ControlWindow(this, std::move(m_parts.controller));
    connect(m_controlWindow, qOverload<>(&ControlWindow::editModeClosed), this, &QWidget::show);
    connect(m_controlWindow, &ControlWindow::installXpak, this, &MainWindow::installXpak);
    connect(m_controlWindow, &ControlWindow::installXskn, this, &MainWindow::installXskn);
    connect(m_controlWindow, &ControlWindow::signalReInitUi, this, &MainWindow::reinitUi);

    mac::registerForNotifications(this);
    QLOG_INFO(mainWindowLogger()) << "Current Mac OS user language code: " << mac::getMacUserLanguage();

    m_ui->actionAbout->setMenuRole(QAction::AboutRole);
    m_ui->actionOptions->setMenuRole(QAction::PreferencesRole);
    m_ui->actionQuit->setMenuRole(QAction::QuitRole);
}

MainWindow::~MainWindow()
{
    mainWindowTrace("Entering", kDestructorSignature);
    // The controller reports its last device states while it goes; this
    // window no longer listens to them.
    if (m_controlWindow)
        disconnect(m_controlWindow, nullptr, this, nullptr);
    if (m_configUi) {
        try {
            m_configUi->set(configUi::windowPosition, pos());
        } catch (const std::exception& e) {
            QLOG_WARN(mainWindowLogger()) << "The window position was not saved:" << e.what();
        }
    }
    // Waits for running saves and shuts the engine down. The device machine
    // reports its last states while it stops: they must not reach this
    // half-destroyed window.
    if (m_controlWindow)
        disconnect(m_controlWindow, nullptr, this, nullptr);
    delete m_controlWindow;
    m_controlWindow = nullptr;
    m_configUi.reset();
    delete m_trayIcon;
    m_trayIcon = nullptr;
    delete m_windowManager;
    m_windowManager = nullptr;
    m_bluetoothUiManager.reset();
    mainWindowTrace("Leaving", kDestructorSignature);
}

void MainWindow::init()
{
    setupMainWindow(true);
    QLOG_INFO(mainWindowLogger()) << "Setup Tray Icon";
    setupTrayIcon();
    QLOG_INFO(mainWindowLogger()) << "Setup actions";
    setupActions();
    setupWindowBehaviour();
    setupNotifications();
    setupSettingsDialog();
    setupDialogs();
    setupBetaUser();
    setupShortcuts();
    setupWindowManager();
    setupControllerConnections();
    QLOG_INFO(mainWindowLogger()) << "Setup file browser";
    setupFileBrowser();
    updateWirelessUI(false);
    setupExtensionConnections();
    const QString language = Internationalization::getUiLanguage();
    if (m_configUi->language() != language)
        setUiLanguage(language);
    mainWindowTrace("Leaving", "void MainWindow::init()");
}

void MainWindow::showAndActivate()
{
    if (isMinimized())
        showNormal();
    else
        show();
    m_parts.desktop.showDockIconAndActivate();
    raise();
    activateWindow();
}

bool MainWindow::alwaysOnTop() const
{
    return m_configUi->alwaysOnTop();
}

void MainWindow::showClosingMessage()
{
    if (notificationsEnabled())
        showStripMessage(tr("Application will be closed in a few seconds"), 0, QLatin1String(kInfoIcon));
}

void MainWindow::setupMainWindow(bool firstTime)
{
    QLOG_INFO(mainWindowLogger()) << "Setting up Main Window";
    setWindowTitle(m_parts.skin->windowTitle());
    QApplication::setWindowIcon(QIcon(kFrameIcon128));
    setWindowIcon(QIcon(kFrameIcon128));
    QLOG_INFO(mainWindowLogger()) << "Setup actions";
    applyToolBarStyle();
    QLOG_INFO(mainWindowLogger()) << "Setup preview item";
    m_ui->preview->setAnimation(QLatin1String(kGuidancePattern), true);
    if (firstTime) {
        connect(m_ui->preview, &ImagePreview::previewDoubleClicked, m_controlWindow,
            &ControlWindow::openEditMode);
        // A dropped package is installed; anything else opens as a scan.
        connect(
            m_ui->preview, &ImagePreview::imageDragAndDropped, m_controlWindow, [this](const QString& path) {
                if (openFileAction(path) == OpenFileAction::Image)
                    m_controlWindow->openImage(path);
                else
                    m_controlWindow->openFile(path);
            });
    }
    if (m_trayIcon)
        m_trayIcon->setIcon(QIcon(kFrameIcon48));
}

void MainWindow::applyToolBarStyle()
{
    m_ui->toolBar->setStyleSheet(m_parts.skin->styleSheet());
    if (m_parts.desktop.isHighDpi())
        m_ui->toolBar->setIconSize(QPixmap(QStringLiteral(":/images/icon_save.png")).size());
    m_ui->actionSave->setIcon(QIcon(QStringLiteral(":/images/icon_save.png")));
    m_ui->actionCopy->setIcon(QIcon(QStringLiteral(":/images/icon_paste.png")));
    m_ui->actionEdit->setIcon(QIcon(QStringLiteral(":/images/icon_edit.png")));
    m_ui->actionShare->setIcon(QIcon(QStringLiteral(":/images/icon_share.png")));
    m_ui->actionApps->setIcon(QIcon(QStringLiteral(":/images/icon_apps.png")));
}

void MainWindow::screenResolutionChanged(int screen)
{
    if (screen != primaryScreenIndex())
        return;
    PlacementInput input;
    const QList<QScreen*> screens = QGuiApplication::screens();
    for (QScreen* each : screens)
        input.screens.append(each->availableGeometry());
    input.primary = screen;
    input.window = size();
    input.startupPosition = m_configUi->windowStartupPosition();
    input.saved = m_configUi->windownPosition();
    input.verticalOffset = m_parts.desktop.verticalScreenOffset();
    setGeometry(QRect(placeMainWindow(input), size()));
}

void MainWindow::initialWindowPositionChanged()
{
    if (m_configUi->windowStartupPosition() != pb_utilities::EnumsUi::EWindowPosition_remember_last)
        screenResolutionChanged(primaryScreenIndex());
}

bool MainWindow::event(QEvent* event)
{
    if (Logging::Secret::measurementEnabled) {
        const char* text = nullptr;
        switch (event->type()) {
        case QEvent::Show:
            text = "Show";
            break;
        case QEvent::Hide:
            text = "Hide";
            break;
        case QEvent::Close:
            text = "Close";
            break;
        case QEvent::WindowBlocked:
            text = "Window blocked by a dialog";
            break;
        default:
            break;
        }
        if (text)
            Logging::Secret::getMeasurementStream(QStringLiteral("MainWindow")) << text;
    }
    return QMainWindow::event(event);
}

void MainWindow::customEvent(QEvent* event)
{
    // The session and power events the application posts to every window.
    if (m_controlWindow)
        QCoreApplication::sendEvent(m_controlWindow, event);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (event->spontaneous()) {
        event->ignore();
        if (m_trayIcon && !m_trayIcon->isTrayAvailable()) {
            // Without a tray host a hidden window could only come back through
            // a second start: it goes to the task bar instead.
            QLOG_INFO(mainWindowLogger()) << "No system tray: the main window is minimised instead of hidden";
            showMinimized();
            return;
        }
        // The title bar's close button: the program stays in the tray.
        m_parts.desktop.hideDockIcon();
        hide();
        return;
    }
    QMainWindow::closeEvent(event);
}

void MainWindow::hideWindow()
{
    m_parts.desktop.hideDockIcon();
    hide();
}

void MainWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LocaleChange) {
        setUiLanguage(Internationalization::getUiLanguage());
        return;
    }
    // Style, font and palette changes still repaint the window.
    QMainWindow::changeEvent(event);
}

void MainWindow::reinitUi()
{
    setupMainWindow(false);
    emit m_dialogReports->skinChanged(m_parts.skin->windowTitle(), m_parts.skin->styleSheet());
    m_controlWindow->reInitUi();
    if (m_notificationItem) {
        m_notificationItem->reinitUi(QLatin1String(kWarningIcon));
        m_notificationItem->setStyleSheet(m_parts.skin->styleSheet());
    }
    if (m_fileView)
        m_fileView->hide();
    disableScanActions();
}

void MainWindow::disableScanActions()
{
    for (QAction* action : {m_ui->actionSave, m_ui->actionCopyImage, m_ui->actionCopy, m_ui->actionEdit,
             m_ui->actionPrint, m_ui->actionCopyOcrText})
        action->setEnabled(false);
    for (QMenu* menu : {shareMenu(), appsMenu()}) {
        if (menu)
            menu->setEnabled(false);
    }
}

void MainWindow::updateLanguage()
{
    // The translator of the language now set, before the texts are set again.
    if (auto* application = qobject_cast<System::CustomApplication*>(QCoreApplication::instance()))
        application->loadLanguage();
    m_ui->retranslateUi(this);
    setWindowTitle(m_parts.skin->windowTitle());
    updateWirelessUI(false);
    fitToolBarButtons();
    emit updateUiLanguage();
}

void MainWindow::setUiLanguage(const QString& language)
{
    // What the settings dialog does with a new language: store it, then the
    // window and everything that follows it translate again.
    if (m_configUi->language() != language)
        m_configUi->set(configUi::language, language);
    if (auto* settings = qobject_cast<dialogs::DialogSettings*>(m_settingsDialog.data())) {
        settings->setUiLanguage(language);
        return;
    }
    updateLanguage();
}

} // namespace shell
