#pragma once

#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QSystemTrayIcon>

#include <functional>

class QAction;
class QIcon;
class QWidget;

namespace shell {

// What the tray icon needs of the rest of the program; empty members take
// the program's own.
struct TrayIconParts {
    // The skin's window title, shown in "Show %0 Window". Empty: the main
    // window's title.
    std::function<QString()> windowTitle;
    // Asks the updater for an update check (its triggerCheckForUpdate()).
    // Empty: nothing beyond the showUpdateWindow() signal.
    std::function<void()> triggerCheckForUpdate;
    // Shows the Dock icon and activates the program. Empty: the desktop
    // helper's.
    std::function<void()> activateApplication;
    // Whether a tray host runs. Empty: QSystemTrayIcon's answer.
    std::function<bool()> trayAvailable;
};

// The program's status icon with its menu: the way back into a program
// started hidden or whose main window was closed (closing the last window
// does not end the program). On desktops without a tray host the icon cannot
// show; the main window then stays reachable (isTrayAvailable() is false and
// the log says so).
//
// No Qt parent: the main window owns it. The menu, the actions and the
// status icon have the main window as Qt parent. Texts are translated in
// the context "TrayIcon".
class TrayIcon : public QObject {
    Q_OBJECT
public:
    explicit TrayIcon(QWidget* mainWindow, TrayIconParts parts = TrayIconParts());
    ~TrayIcon() override;

    // The status icon's balloon message.
    void showMessage(
        const QString& title, const QString& message, QSystemTrayIcon::MessageIcon icon, int durationMs);
    void setIcon(const QIcon& icon);
    bool isTrayAvailable() const { return m_trayAvailable; }

    QMenu* menu() const { return m_trayIconMenu; }
    QSystemTrayIcon* statusIcon() const { return m_trayIcon; }

signals:
    void closeApplication();
    void showSendFeedback();
    void showSettingsWindow();
    void showExtensionManager();
    void showUpdateWindow();
    void showHelp();
    void showAboutWindow();

public slots:
    // Translates the texts again; the entries keep their order.
    void updateLanguage();
    // Shows the tip that the scan button stays active, once in the user's
    // life (the setting notifyOnCloseControlWindow).
    void hideControlWindow();
    // A click only opens the menu.
    void trayIconActivated(QSystemTrayIcon::ActivationReason reason);
    // Brings the Dock icon and the main window up.
    void showMainWindow();

private:
    void createActions();
    void createTrayIcon();
    void rebuildMenu();
    QString showWindowText() const;
    void checkForUpdates();

    QPointer<QSystemTrayIcon> m_trayIcon;
    QPointer<QMenu> m_trayIconMenu;
    QAction* m_preferencesAction = nullptr;
    QAction* m_quitAction = nullptr;
    QAction* m_manageAppsAction = nullptr;
    QAction* m_checkForUpdatesAction = nullptr;
    QAction* m_helpAction = nullptr;
    QAction* m_showWindowAction = nullptr;
    QAction* m_aboutAction = nullptr;
    QWidget* m_mainWindow;
    TrayIconParts m_parts;
    bool m_trayAvailable = false;
};

} // namespace shell
