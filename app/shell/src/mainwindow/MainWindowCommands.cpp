#include "shell/mainwindow/MainWindow.h"

#include "ScanStore.h"

#include "MainWindowLog.h"
#include "shell/controller/ControlWindow.h"
#include "shell/mainwindow/MainWindowToolBar.h"
#include "shell/mainwindow/ReachabilityCheck.h"
#include "shell/mainwindow/ToolBarFit.h"
#include "shell/mainwindow/WirelessStatus.h"
#include "shell/previews/FilePreviewModel.h"
#include "shell/previews/FileView.h"
#include "shell/previews/ImagePreview.h"
#include "shell/previews/NotificationItem.h"
#include "shell/windows/TrayIcon.h"
#include "shell/windows/WindowManager.h"

#include "extensions/PluginManager.h"
#include "scans/output/PrintDialog.h"
#include "scans/output/SaveDialog.h"
#include "services/usage/UtilizationLogger.h"
#include "veneer/ConfigKeys.h"
#include "veneer/ConfigUi.h"
#include "veneer/Enums.h"
#include "veneer/messagebox/VMessageBox.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QKeyEvent>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace shell {

namespace {

constexpr int kMessageMs = 10000;
constexpr int kTrayMessageMs = 3000;
constexpr int kHelpTimeoutMs = 8000;
// The hidden toggle of the Ctrl+O tweak.
const int kTweakSequence[] = {Qt::Key_O, Qt::Key_P, Qt::Key_E, Qt::Key_N, Qt::Key_F};
constexpr int kTweakLength = int(sizeof(kTweakSequence) / sizeof(kTweakSequence[0]));

} // namespace

QMenu* MainWindow::shareMenu() const
{
    return m_ui->actionShare->menu();
}

QMenu* MainWindow::appsMenu() const
{
    return m_ui->actionApps->menu();
}

QMenu* MainWindow::copyMenu() const
{
    return m_ui->actionCopy->menu();
}

QWidget* MainWindow::notificationStrip() const
{
    return m_notificationItem;
}

bool MainWindow::notificationsEnabled() const
{
    return m_configUi->enableNotifications();
}

void MainWindow::showStripMessage(const QString& message, int hideAfterMs, const QString& icon,
    const QObject* receiver, const char* member, bool link)
{
    if (!m_notificationItem)
        return;
    m_notificationItem->setStyleSheet(m_parts.skin->styleSheet());
    m_notificationItem->reinitUi(icon);
    m_notificationItem->showNotification(message, link, hideAfterMs, receiver, member);
}

void MainWindow::hideStrip()
{
    if (m_notificationItem)
        m_notificationItem->hide();
}

int MainWindow::deviceState() const
{
    return m_parts.deviceState ? m_parts.deviceState() : m_controlWindow->deviceState();
}

// ---- set-up ----

void MainWindow::setupTrayIcon()
{
    if (m_trayIcon)
        return;
    TrayIconParts trayParts;
    trayParts.windowTitle = [this] { return m_parts.skin->windowTitle(); };
    trayParts.activateApplication = m_parts.desktop.showDockIconAndActivate;
    trayParts.trayAvailable = m_parts.trayAvailable;
    if (m_parts.updater)
        trayParts.triggerCheckForUpdate = [this] { m_parts.updater->trigger(); };
    m_trayIcon = new TrayIcon(this, std::move(trayParts));
    connect(this, &MainWindow::updateUiLanguage, m_trayIcon, &TrayIcon::updateLanguage);
    connect(m_trayIcon, &TrayIcon::closeApplication, qApp, &QCoreApplication::quit);
    connect(m_trayIcon, &TrayIcon::showSettingsWindow, m_ui->actionOptions, &QAction::trigger);
    connect(m_trayIcon, &TrayIcon::showExtensionManager, m_ui->actionManageApps, &QAction::trigger);
    connect(m_trayIcon, &TrayIcon::showUpdateWindow, m_ui->actionCheckForUpdate, &QAction::trigger);
    connect(m_trayIcon, &TrayIcon::showHelp, m_ui->actionOnlineHelp, &QAction::trigger);
    connect(m_trayIcon, &TrayIcon::showAboutWindow, m_ui->actionAbout, &QAction::trigger);
}

void MainWindow::setupActions()
{
    connect(m_ui->actionQuit, &QAction::triggered, qApp, &QCoreApplication::quit);
    connect(m_ui->actionOnlineHelp, &QAction::triggered, this, &MainWindow::showHelpPage);
    connect(m_ui->actionEdit, &QAction::triggered, m_controlWindow, &ControlWindow::openEditMode);
    connect(m_ui->actionCopyImage, &QAction::triggered, m_controlWindow,
        &ControlWindow::copySelectionToClipboard);
    connect(
        m_ui->actionCopyOcrText, &QAction::triggered, m_controlWindow, &ControlWindow::copyTxtToClipboard);

    auto* share = new CustomActionMenu(this);
    m_ui->actionShare->setMenu(share);
    fitToolBarButtons();
    auto* apps = new CustomActionMenu(this);
    m_ui->actionApps->setMenu(apps);
    connect(share, &QMenu::triggered, this, &MainWindow::extensionActionTriggered);
    connect(apps, &QMenu::triggered, this, &MainWindow::extensionActionTriggered);
    connect(m_ui->actionSaveRecordedScan, &QAction::triggered, this, &MainWindow::saveRecordedScan);
    connect(m_ui->actionShowGuidance, &QAction::toggled, this, &MainWindow::onActionShowGuidance);

    m_ui->actionSaveRecordedScan->setVisible(m_configUi->recordingEnabled());
    for (QAction* action :
        {m_ui->actionSave, m_ui->actionCopy, m_ui->actionEdit, share->menuAction(), apps->menuAction(),
            m_ui->actionPrint, m_ui->actionCopyImage, m_ui->actionCopyOcrText, m_ui->actionSaveRecordedScan})
        action->setEnabled(false);
    share->setEnabled(false);
    apps->setEnabled(false);
    if (m_bluetoothUiManager) {
        m_ui->actionShowGuidance->setVisible(true);
        m_ui->actionShowGuidance->setChecked(true);
    }
    auto* copy = new CustomActionMenu(this);
    m_ui->actionCopy->setMenu(copy);
    copy->addAction(m_ui->actionCopyImage);
    copy->addAction(m_ui->actionCopyOcrText);
}

void MainWindow::fitToolBarButtons()
{
    // The whole button opens the drop-down.
    for (QAction* action : {m_ui->actionShare, m_ui->actionApps, m_ui->actionCopy}) {
        if (auto* button = qobject_cast<QToolButton*>(m_ui->toolBar->widgetForAction(action)))
            button->setPopupMode(QToolButton::InstantPopup);
    }
    shell::fitToolBarButtons(*m_ui->toolBar, layoutDirection() == Qt::RightToLeft);
}

void MainWindow::setupWindowBehaviour()
{
    if (m_configUi->alwaysOnTop())
        m_parts.desktop.setStaysOnTop(this, true);
    setFocusPolicy(Qt::WheelFocus);
    // A change of any screen's work area is reported with that screen's index.
    auto follow = [this](QScreen* screen) {
        connect(screen, &QScreen::availableGeometryChanged, this,
            [this, screen] { screenResolutionChanged(int(QGuiApplication::screens().indexOf(screen))); });
    };
    for (QScreen* screen : QGuiApplication::screens())
        follow(screen);
    connect(qApp, &QGuiApplication::screenAdded, this, follow);
    screenResolutionChanged(primaryScreenIndex());
}

void MainWindow::setupNotifications()
{
    m_notificationItem = new NotificationItem();
    m_notificationItem->setStyleSheet(m_parts.skin->styleSheet());
    m_ui->preview->setNotificationItem(m_notificationItem);
    if (MainWindowUpdaterReports* updater = m_parts.updater ? m_parts.updater->reports() : nullptr)
        connect(updater, &MainWindowUpdaterReports::showMessage, m_controlWindow,
            &ControlWindow::checkUpdateNotification);
    connect(m_controlWindow, &ControlWindow::showMessage, this,
        [this](const QString& message) { showIntegratedMessage(message); });
    if (m_bluetoothUiManager)
        connect(m_notificationItem->hideTimer(), &QTimer::timeout, this, [this] { updateWirelessUI(false); });
}

void MainWindow::setupSettingsDialog()
{
    auto* reports = m_dialogReports;
    connect(reports, &MainWindowDialogReports::ocrLanguageChanged, this, &MainWindow::ocrLanguageChanged);
    connect(reports, &MainWindowDialogReports::initialWindowPositionChanged, this,
        &MainWindow::initialWindowPositionChanged);
    connect(reports, &MainWindowDialogReports::uiLanguageChanged, this, &MainWindow::updateLanguage);
    connect(reports, &MainWindowDialogReports::updateBetaFlagChanged, this,
        &MainWindow::slotUpdateBetaFlagChanged);
    connect(
        reports, &MainWindowDialogReports::notificationsChanged, this, &MainWindow::slotNotificationsChanged);
    m_settingsDialog = m_parts.dialogs.makeSettings ? m_parts.dialogs.makeSettings(this, *reports) : nullptr;
    if (!m_settingsDialog)
        return;
    m_settingsDialog->setWindowFlag(
        Qt::WindowStaysOnTopHint, windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

void MainWindow::setupDialogs()
{
    m_aboutDialog = m_parts.dialogs.makeAbout ? m_parts.dialogs.makeAbout(this, *m_dialogReports) : nullptr;
    m_printDialog = m_parts.dialogs.makePrint ? m_parts.dialogs.makePrint(this) : nullptr;
    m_saveDialog = m_parts.dialogs.makeSave ? m_parts.dialogs.makeSave(this) : nullptr;
    connect(m_dialogReports, &MainWindowDialogReports::showWebView, this, &MainWindow::showWebDialog);
    if (m_saveDialog)
        // Queued: the dialog is gone before the file is written.
        connect(m_saveDialog, &SaveDialog::saveDocumentAs, m_controlWindow, &ControlWindow::saveDocumentAs,
            Qt::QueuedConnection);
    updateSaveDialogFormats();
}

void MainWindow::setupBetaUser()
{
    if (m_parts.updater)
        m_parts.updater->startBetaProgramme(this, *m_controlWindow, *m_dialogReports);
}

void MainWindow::setupShortcuts()
{
    auto* hide = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_W), this);
    hide->setContext(Qt::WindowShortcut);
    connect(hide, &QShortcut::activated, this, &MainWindow::hideWindow);
    m_ui->actionQuit->setShortcut(QKeySequence(tr("Ctrl+Q")));
    m_ui->actionPrint->setShortcut(QKeySequence::Print);
    m_ui->actionSave->setShortcut(QKeySequence::Save);
    m_ui->actionCopyOcrText->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    m_ui->actionCopyImage->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    m_ui->actionOptions->setShortcut(QKeySequence::Preferences);
    m_ui->actionEdit->setShortcut(QKeySequence(tr("Ctrl+E")));
    m_ui->actionOnlineHelp->setShortcut(QKeySequence::HelpContents);
    if (m_configUi->recordingEnabled()) {
        auto* record = new QShortcut(QKeySequence(tr("Ctrl+Shift+S")), this);
        record->setContext(Qt::WindowShortcut);
        connect(record, &QShortcut::activated, this, &MainWindow::saveRecordedScan);
    }
    // Space works as the scanner's button: it starts a scan, or ends the running one.
    auto* space = new QShortcut(QKeySequence(Qt::Key_Space), this);
    space->setContext(Qt::WindowShortcut);
    space->setEnabled(m_configUi->enableStartWithSpace());
    connect(space, &QShortcut::activated, m_controlWindow, &ControlWindow::scanButtonPress);
}

void MainWindow::setupWindowManager()
{
    m_windowManager = new WindowManager(this);
    if (m_aboutDialog)
        m_windowManager->addWindow(m_aboutDialog, QStringLiteral("AboutDialog"));
    QWidget* updaterDialog = m_parts.updater ? m_parts.updater->dialog() : nullptr;
    if (updaterDialog)
        m_windowManager->addWindow(updaterDialog, QStringLiteral("UpdaterDialog"));
    m_windowManager->setUpdaterDialog(updaterDialog);
    if (m_settingsDialog) {
        m_windowManager->addWindow(m_settingsDialog, QStringLiteral("SettingsDialog"));
        m_windowManager->setSettingsDialog(m_settingsDialog, this);
    }
    m_windowManager->setActivateApplication(m_parts.desktop.showDockIconAndActivate);
    if (m_printDialog)
        m_windowManager->setPrintDialog(m_printDialog, [dialog = m_printDialog](const QImage& image) {
            if (dialog)
                dialog->run(image);
        });
    if (m_saveDialog)
        m_windowManager->setSaveDialog(m_saveDialog, [dialog = m_saveDialog] {
            if (dialog)
                dialog->run();
        });
    // The extension host's manager dialog joins the registry.
    if (m_extensions)
        m_extensions->setWindowManager(m_windowManager);
    if (QObject* host = m_extensions ? static_cast<QObject*>(m_extensions->pluginManager()) : nullptr)
        connect(m_ui->actionManageApps, &QAction::triggered, m_windowManager,
            [this, host] { m_windowManager->show(host); });

    auto showOnTrigger = [this](QAction* action, const std::function<QObject*()>& target) {
        connect(action, &QAction::triggered, m_windowManager, [this, target] {
            if (QObject* window = target())
                m_windowManager->show(window);
        });
    };
    showOnTrigger(m_ui->actionSave, [this] { return m_saveDialog.data(); });
    showOnTrigger(m_ui->actionPrint, [this] { return m_printDialog.data(); });
    showOnTrigger(m_ui->actionAbout, [this] { return m_aboutDialog.data(); });
    showOnTrigger(m_ui->actionOptions, [this] { return m_settingsDialog.data(); });
    if (m_parts.updater)
        m_parts.updater->connectDialog(false);
    showOnTrigger(m_ui->actionCheckForUpdate,
        [this]() -> QObject* { return m_parts.updater ? m_parts.updater->dialog() : nullptr; });
    if (m_parts.updater) {
        connect(
            m_ui->actionCheckForUpdate, &QAction::triggered, this, [this] { m_parts.updater->trigger(); });
        if (MainWindowUpdaterReports* updater = m_parts.updater->reports())
            connect(updater, &MainWindowUpdaterReports::showDialog, m_controlWindow,
                &ControlWindow::checkUpdateDialog);
    }
    connect(m_controlWindow, &ControlWindow::showUpdateDialog, m_windowManager, &WindowManager::show);
    connect(m_windowManager, &WindowManager::disableScan, m_controlWindow, &ControlWindow::disableScanning);
    connect(m_windowManager, &WindowManager::enableScan, m_controlWindow, &ControlWindow::enableScanning);
}

void MainWindow::setupControllerConnections()
{
    connect(m_controlWindow, &ControlWindow::newScanImage, this, &MainWindow::newScanImage);
    connect(this, &MainWindow::updateUiLanguage, m_controlWindow, &ControlWindow::updateLanguage);
    connect(m_controlWindow, &ControlWindow::showIntegratedMessage, this,
        [this](const QString& message, bool link, bool persistent) {
            showIntegratedMessage(message, link, persistent);
        });
    connect(m_controlWindow, &ControlWindow::showTrayMessage, this, &MainWindow::showTrayMessage);
    if (MainWindowOcrReports* ocr = m_parts.ocr ? m_parts.ocr->reports() : nullptr)
        connect(ocr, &MainWindowOcrReports::taskFinished, this, &MainWindow::onOcrFinished);
    if (MainWindowUpdaterReports* updater = m_parts.updater ? m_parts.updater->reports() : nullptr) {
        connect(updater, &MainWindowUpdaterReports::openingDialog, m_controlWindow,
            &ControlWindow::closeEditMode);
        connect(updater, &MainWindowUpdaterReports::escapeKeyPressed, m_controlWindow,
            &ControlWindow::closeScanMode);
    }
    if (m_parts.updater)
        connect(m_controlWindow, &ControlWindow::inScanMode, this,
            [this](bool scanning) { m_parts.updater->setScanMode(scanning); });
    connect(m_controlWindow, &ControlWindow::switchToScanPreview, this, &MainWindow::switchToScanPreview);
    m_controlWindow->init();
    if (m_bluetoothUiManager)
        connect(m_controlWindow, &ControlWindow::onDeviceStateChange, this, &MainWindow::onDeviceStateChange);
}

SupportedFileFormats MainWindow::supportedFileFormats() const
{
    if (m_parts.supportedFileFormats)
        return m_parts.supportedFileFormats();
    SupportedFileFormats formats{SupportedFileFormat_Jpeg, SupportedFileFormat_Png, SupportedFileFormat_Pdf};
    const int ocr = m_parts.ocr ? m_parts.ocr->supportedFormats() : 0;
    if (ocr & OcrWord)
        formats << SupportedFileFormat_Doc;
    if (ocr & OcrText)
        formats << SupportedFileFormat_Text;
    if (ocr & (OcrExcel | OcrWorkbook))
        formats << SupportedFileFormat_Excel;
    if (ocr & OcrXml)
        formats << SupportedFileFormat_Xml;
    return formats;
}

QString MainWindow::currentScanBasePath() const
{
    return m_controlWindow->previewBasePath();
}

void MainWindow::setupFileBrowser()
{
    if (!m_filePreviewModel)
        m_filePreviewModel = new FilePreviewModel(this);
    createFileView();
    m_fileView->setModel(m_filePreviewModel);
    m_filePreviewModel->initializeItems(supportedFileFormats(), currentScanBasePath());
    connect(m_controlWindow, &ControlWindow::clearPreview, m_filePreviewModel,
        &FilePreviewModel::cleanFilePreview);
    connect(m_controlWindow, &ControlWindow::startFileProgress, m_filePreviewModel,
        &FilePreviewModel::startProgress);
    connect(m_filePreviewModel, &FilePreviewModel::fileNotOpened, this, &MainWindow::showFileNotOpened,
        Qt::UniqueConnection);
    connect(m_controlWindow, &ControlWindow::newFormatAvailable, m_filePreviewModel,
        &FilePreviewModel::setupFilePreviewItem);
}

void MainWindow::showFileNotOpened(const QString& fileName)
{
    showIntegratedMessage(
        tr("No program opens %1. Install one, or drag the file into a program.").arg(fileName));
}

void MainWindow::createFileView()
{
    bool wasVisible = false;
    if (m_fileView) {
        wasVisible = m_fileView->isVisible();
        m_fileView->disconnect();
        delete m_fileView;
        m_fileView = nullptr;
    }
    m_fileView = new FileView(m_ui->fileViewFrame);
    m_fileView->setStyleSheet(m_parts.skin->styleSheet());
    m_ui->fileViewFrame->setVisible(wasVisible);
    m_ui->fileViewLayout->addWidget(m_fileView);
    connect(m_fileView, &QAbstractItemView::doubleClicked, m_filePreviewModel,
        &FilePreviewModel::fileDoubleClicked);
    connect(m_controlWindow, &ControlWindow::newScanImage, m_ui->fileViewFrame, &QWidget::show);
    if (MainWindowOcrReports* ocr = m_parts.ocr ? m_parts.ocr->reports() : nullptr)
        connect(ocr, &MainWindowOcrReports::ocrInitialized, this, &MainWindow::onOcrInitialized,
            Qt::UniqueConnection);
}

// ---- commands ----

void MainWindow::updateUi()
{
    QLOG_INFO(mainWindowLogger()) << " -- : MainWindow::updateUi() -- :";
    if (m_scanAvailable) {
        m_ui->actionSave->setEnabled(m_flags.allows(ExtensionFlags::SaveAs));
        m_ui->actionPrint->setEnabled(m_flags.allows(ExtensionFlags::Print));
        m_ui->actionEdit->setEnabled(m_flags.allows(ExtensionFlags::Edit));
        if (QMenu* share = shareMenu()) {
            share->setEnabled(m_flags.allows(ExtensionFlags::ShareMenu));
            share->menuAction()->setEnabled(share->isEnabled());
        }
        m_ui->actionCopyImage->setEnabled(m_flags.allows(ExtensionFlags::CopyImage));
        m_ui->actionCopy->setEnabled(m_flags.allows(ExtensionFlags::CopyImage));
        if (QMenu* apps = appsMenu()) {
            apps->setEnabled(true);
            apps->menuAction()->setEnabled(true);
        }
        m_ui->actionSaveRecordedScan->setEnabled(true);
    }
    if (!m_startedHidden) {
        QLOG_INFO(mainWindowLogger()) << " -- : MainWindow::updateUi() dockIconShow()";
        m_parts.desktop.showDockIconAndActivate();
    }
}

void MainWindow::newScanImage()
{
    m_ui->preview->showScan(scanStore().getImageSelection());
    if (m_fileView)
        m_fileView->show();
    m_scanAvailable = true;
    m_ui->actionCopyOcrText->setEnabled(false);
    updateUi();
    m_ui->actionShowGuidance->setChecked(false);
}

QImage MainWindow::getScanSelection()
{
    return scanStore().getImageSelection();
}

bool MainWindow::isReady() const
{
    return m_controlWindow->isReadyToScan();
}

void MainWindow::showIntegratedMessage(const QString& message, bool link, bool persistent,
    const QObject* sender, const char* signal, const QString& iconPath)
{
    if (!notificationsEnabled())
        return;
    showStripMessage(message, persistent ? 0 : kMessageMs, iconPath, sender, signal, link);
}

void MainWindow::showExtensionMessage(const QString& message, bool link)
{
    showIntegratedMessage(message, link);
}

void MainWindow::showTrayMessage(
    const QString& title, const QString& message, QSystemTrayIcon::MessageIcon icon)
{
    QApplication::alert(this, kTrayMessageMs);
    if (m_trayIcon)
        m_trayIcon->showMessage(title, message, icon, kTrayMessageMs);
}

void MainWindow::updateSaveDialogFormats()
{
    if (!m_saveDialog)
        return;
    m_saveFormats = QStringList{
        QStringLiteral(".png"), QStringLiteral(".jpg"), QStringLiteral(".bmp"), QStringLiteral(".pdf")};
    const int ocr = m_parts.ocr ? m_parts.ocr->supportedFormats() : 0;
    // HTML last: the library writes it too, and a user may save it.
    const std::pair<int, const char*> byBit[] = {{OcrExcel, ".xls"}, {OcrWorkbook, ".xlsx"}, {OcrXml, ".xml"},
        {OcrWord, ".doc"}, {OcrText, ".txt"}, {OcrHtml, ".html"}};
    for (const auto& [bit, suffix] : byBit) {
        if (ocr & bit)
            m_saveFormats << QLatin1String(suffix);
    }
    m_saveDialog->clearFormats();
    for (const QString& format : qAsConst(m_saveFormats))
        m_saveDialog->addFormat(format);
}

void MainWindow::ocrInitialized(bool success, const QString& ocrPath)
{
    if (success) {
        if (m_extensions)
            m_extensions->ocrEngineIsLoaded(ocrPath);
        if (m_parts.updater)
            m_parts.updater->initialize(m_startedHidden);
    } else if (m_parts.updater) {
        m_parts.updater->initMissingOcr();
    }
    updateSaveDialogFormats();
}

void MainWindow::onOcrInitialized(bool /*isOcrAvailable*/)
{
    if (m_filePreviewModel)
        m_filePreviewModel->initializeItems(supportedFileFormats(), currentScanBasePath());
    updateSaveDialogFormats();
}

void MainWindow::onOcrFinished()
{
    const int resolution = m_configUi->scanResolution();
    if (resolution == pb_utilities::EnumsUi::EScanResolution_medium
        || resolution == pb_utilities::EnumsUi::EScanResolution_low) {
        m_configUi->set(configUi::settingsCurrentTab, 0);
        if (notificationsEnabled())
            showStripMessage(
                tr("Text recognition gives best results when scanning with high quality. Click to change "
                   "settings for next scan."),
                kMessageMs, QLatin1String(kWarningIcon), m_ui->actionOptions, SIGNAL(triggered()));
    }
    m_ui->actionCopyOcrText->setEnabled(m_flags.allows(ExtensionFlags::CopyText));
}

void MainWindow::ocrLanguageChanged()
{
    applyOcrLanguages();
    m_controlWindow->reprocessCurrentScan();
}

void MainWindow::applyOcrLanguages()
{
    const QStringList stored = m_configUi->ocrLanguages();
    const QStringList supported = m_parts.ocr ? m_parts.ocr->supportedLanguages() : QStringList();
    QStringList kept;
    for (const QString& language : stored) {
        if (supported.contains(language))
            kept << language;
    }
    if (kept.size() != stored.size())
        m_configUi->set(configUi::ocrLanguages, kept.join(QLatin1Char(',')));
    QLOG_INFO(mainWindowLogger()) << "Preloading OCR languages: " << kept;
    if (m_parts.ocr)
        m_parts.ocr->setLanguages(kept);
    updateSaveDialogFormats();
}

void MainWindow::showHelpPage()
{
    const QUrl url(m_parts.skin->manualsLink().trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty()
        || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        // Nothing to try: saying the connection is down would be untrue. Only
        // a web page is handed to the desktop, never a file or a program.
        QLOG_WARN(mainWindowLogger()) << "The online help has no web address:" << url.toString();
        VMessageBox box(this, tr("An error occurred."), tr("No web address is set for the online help."),
            VMessageBox::EButt_Ok, false);
        box.exec();
        return;
    }
    if (!m_helpCheck)
        m_helpCheck = new ReachabilityCheck(this);
    // Asked without waiting: the window stays responsive while the host
    // is tried, and the browser or the error box follows the answer.
    const quint16 port = m_parts.helpPort ? m_parts.helpPort : quint16(url.port(80));
    m_helpCheck->check(QString::fromLatin1(url.host(QUrl::FullyEncoded).toLatin1()), port, kHelpTimeoutMs,
        [this, url](bool reachable) {
            if (reachable) {
                if (Logging::Secret::measurementEnabled)
                    Logging::Secret::getMeasurementStream(QStringLiteral("Application")) << "Show Help";
                m_parts.desktop.openUrl(url);
                return;
            }
            if (Logging::Secret::measurementEnabled)
                Logging::Secret::getMeasurementStream(QStringLiteral("Application"))
                    << "No internet connection to show Help";
            VMessageBox box(this, tr("An error occurred."), tr("There is no internet connection"),
                VMessageBox::EButt_Ok, false);
            box.exec();
        });
}

void MainWindow::showWebDialog(const QString& url)
{
    m_parts.desktop.openUrl(QUrl(url));
}

void MainWindow::showErrorPage()
{
    m_parts.desktop.openUrl(QUrl(m_parts.skin->errorsLink()));
}

void MainWindow::saveRecordedScan()
{
    if (!m_configUi->recordingEnabled() || !m_scanAvailable)
        return;
    const QString folder = QFileDialog::getExistingDirectory(
        this, tr("Save scan as"), m_configUi->recordingPath(), QFileDialog::ShowDirsOnly);
    if (folder.isEmpty())
        return;
    if (!QDir(folder).entryList(QDir::Files | QDir::Hidden).isEmpty()) {
        VMessageBox box(this, tr("Warning"),
            tr("The directory is not empty! Do you want to overwrite its contents?"),
            VMessageBox::EButt_CancelOk, false);
        if (!box.exec())
            return;
    }
    // Told only once the copy is checked: no recording, or a copy that
    // failed, is a failure.
    const bool saved = m_controlWindow && m_controlWindow->saveRecordedScan(folder);
    if (notificationsEnabled())
        showStripMessage(
            saved ? tr("Saving successful") : tr("Saving failed"), kMessageMs, QLatin1String(kWarningIcon));
    if (saved) {
        QDir parent(folder);
        parent.cdUp();
        m_configUi->set(configUi::recordingPath, parent.absolutePath());
    }
}

void MainWindow::toggleOpenFileTweak()
{
    m_openFileEnabled = !m_openFileEnabled;
    m_ui->preview->setAcceptDrops(m_openFileEnabled);
    QLOG_INFO(mainWindowLogger()) << (m_openFileEnabled ? "Enabled" : "Disabled") << "CTRL+O tweak.";
    if (notificationsEnabled())
        showStripMessage(QStringLiteral("Ctrl+O is %1.")
                             .arg(m_openFileEnabled ? QStringLiteral("enabled") : QStringLiteral("disabled")),
            kMessageMs, QLatin1String(kWarningIcon));
}

void MainWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_R && event->modifiers() == Qt::ControlModifier) {
        QLOG_INFO(mainWindowLogger()) << "Reinit scan device after hitting CTRL+R.";
        m_controlWindow->initScanViewer();
        QWidget::keyPressEvent(event);
        return;
    }
    if (event->key() == Qt::Key_O && event->modifiers() == Qt::ControlModifier && m_openFileEnabled) {
        QFileDialog dialog;
        dialog.setFileMode(QFileDialog::ExistingFiles);
        dialog.setOption(QFileDialog::ReadOnly);
        dialog.setNameFilters({QStringLiteral("Image files (*.png *.bmp *.jpg *.jpeg *.gif *.tif*)"),
            QStringLiteral("Extensions (*.xpak)"), QStringLiteral("Skin (*.xskn)")});
        if (dialog.exec() && !dialog.selectedFiles().isEmpty())
            m_controlWindow->openFile(dialog.selectedFiles().first());
        QMainWindow::keyPressEvent(event);
        return;
    }
    if (event->key() == kTweakSequence[m_keySequenceIndex]) {
        if (++m_keySequenceIndex == kTweakLength) {
            m_keySequenceIndex = 0;
            toggleOpenFileTweak();
        }
    } else {
        m_keySequenceIndex = 0;
    }
    QMainWindow::keyPressEvent(event);
}

} // namespace shell
