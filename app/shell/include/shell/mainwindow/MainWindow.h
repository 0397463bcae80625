#pragma once

#include "shell/mainwindow/ExtensionFlags.h"
#include "shell/mainwindow/MainWindowForm.h"
#include "shell/mainwindow/MainWindowParts.h"
#include "shell/startup/StartupParts.h"

#include <QDialog>
#include <QImage>
#include <QMainWindow>
#include <QPointer>
#include <QSystemTrayIcon>

#include <memory>

class BluetoothUiManager;
class PrintDialog;
class SaveDialog;
class QDialog;
class QMenu;

namespace pb_utilities {
class ConfigUi;
}

namespace shell {

class ControlWindow;
class ReachabilityCheck;

// The index of the primary screen in the application's screen list.
int primaryScreenIndex();

// The window the user lives in: the scan preview with the scanner guidance
// and the notification strip over it, the format strip below, the menus and
// the toolbar. It owns the controller and the shell objects around it. The
// user's close button only hides it; the program quits through File > Quit.
class MainWindow : public QMainWindow, public ShellWindow, public ExtensionUiListener {
    Q_OBJECT
public:
    MainWindow(const MainWindowArgs& args, MainWindowParts parts, QWidget* parent = nullptr);
    ~MainWindow() override;

    // ShellWindow
    QWidget* widget() override { return this; }
    void init() override;
    void showAndActivate() override;

    bool alwaysOnTop() const;
    // The controller says it is closing the program.
    void showClosingMessage();

    ControlWindow* controlWindow() const { return m_controlWindow; }
    // Null when the window was made without one.
    ExtensionHost* extensionHost() const { return m_extensions; }
    // Null before init().
    class WindowManager* windowManager() const { return m_windowManager; }
    const Ui_MainWindow& form() const { return *m_ui; }
    QWidget* notificationStrip() const;
    QMenu* shareMenu() const;
    QMenu* appsMenu() const;
    QMenu* copyMenu() const;
    // The formats offered by the save dialog, in order.
    QStringList saveFormats() const { return m_saveFormats; }
    QDialog* settingsDialog() const { return m_settingsDialog; }

    // ExtensionUiListener
    void enableExtensionInUi(const ExtensionUiInfo& extension) override;
    void disableExtensionInUi(const ExtensionUiInfo& extension) override;
    void showExtensionMessage(const QString& message, bool link) override;

signals:
    void updateUiLanguage();

public slots:
    void initialWindowPositionChanged();
    void reinitUi();
    void ocrInitialized(bool success, const QString& ocrPath) override;
    QImage getScanSelection();
    void ocrLanguageChanged();
    void installXpak(const QString& xpakFile) override;
    void installXskn(const QString& xsknFile) override;
    void showTrayMessage(const QString& title, const QString& message, QSystemTrayIcon::MessageIcon icon);
    void showIntegratedMessage(const QString& message, bool link = false, bool persistent = false,
        const QObject* sender = nullptr, const char* signal = nullptr,
        const QString& iconPath = QStringLiteral(":/images/icon_warning.png"));
    void executePlugin(const QString& id);
    bool isReady() const;
    void updateLanguage();

private slots:
    void screenResolutionChanged(int screen);
    void hideWindow();
    void extensionActionTriggered(QAction* action);
    void slotUpdateBetaFlagChanged();
    void newScanImage();
    void switchToScanPreview();
    void onOcrFinished();
    void onOcrInitialized(bool isOcrAvailable);
    void saveRecordedScan();
    void onActionShowGuidance(bool checked);
    void slotNotificationsChanged(bool enabled);
    void updateWirelessUI(bool showGuidance = false);
    void showHelpPage();
    void showErrorPage();
    void showWebDialog(const QString& url);
    void onDeviceStateChange();

protected:
    bool event(QEvent* event) override;
    void customEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void setupMainWindow(bool firstTime);
    void applyToolBarStyle();
    void setupTrayIcon();
    void setupActions();
    void setupWindowBehaviour();
    void setupNotifications();
    void setupSettingsDialog();
    void setupDialogs();
    void setupBetaUser();
    void setupShortcuts();
    void setupWindowManager();
    void setupControllerConnections();
    void setupFileBrowser();
    void createFileView();
    void setupExtensionConnections();
    void updateSaveDialogFormats();
    void applyOcrLanguages();
    void applyWindowTitleAndIcons(const QString& title);
    // A package that could not be installed: which one, and what to do.
    void showPackageFailure(const QString& message);
    // A file of the strip that no program of the desktop opened.
    void showFileNotOpened(const QString& fileName);
    void disableScanActions();
    void updateUi();
    void fitToolBarButtons();
    void setUiLanguage(const QString& language);
    bool notificationsEnabled() const;
    void showStripMessage(const QString& message, int hideAfterMs, const QString& icon,
        const QObject* receiver = nullptr, const char* member = nullptr, bool link = false);
    void hideStrip();
    void toggleOpenFileTweak();
    int deviceState() const;
    QMenu* menuOf(int extensionType) const;
    SupportedFileFormats supportedFileFormats() const;
    QString currentScanBasePath() const;

    MainWindowParts m_parts;
    std::unique_ptr<pb_utilities::ConfigUi> m_configUi;
    std::unique_ptr<Ui_MainWindow> m_ui;
    ExtensionHost* m_extensions;
    ControlWindow* m_controlWindow = nullptr;
    class WindowManager* m_windowManager = nullptr;
    class TrayIcon* m_trayIcon = nullptr;
    class NotificationItem* m_notificationItem = nullptr;
    class FilePreviewModel* m_filePreviewModel = nullptr;
    class FileView* m_fileView = nullptr;
    QPointer<SaveDialog> m_saveDialog;
    QPointer<PrintDialog> m_printDialog;
    QPointer<QDialog> m_aboutDialog;
    QPointer<QDialog> m_settingsDialog;
    MainWindowDialogReports* m_dialogReports = new MainWindowDialogReports(this);
    std::unique_ptr<BluetoothUiManager> m_bluetoothUiManager;
    ExtensionFlags m_flags;
    QStringList m_saveFormats;
    ReachabilityCheck* m_helpCheck = nullptr;
    int m_keySequenceIndex = 0;
    bool m_openFileEnabled = false;
    bool m_scanAvailable = false;
    bool m_startedHidden = false;
    // The scanning state has been shown once in this run.
    bool m_firstScanShown = false;
    // The skin calls reinitUi() itself after a change; others are applied by installXskn.
    bool m_skinAnnouncesChanges = false;
};

} // namespace shell
