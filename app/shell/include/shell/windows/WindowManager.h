#pragma once

#include <QImage>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <functional>

class QWidget;

namespace shell {

// Keeps the main window's secondary windows and dialogs under one rule: at
// most a fixed number of them (one) is open at a time, and while one is open
// the program counts as active and scanning is refused. Registered widgets
// are watched through an event filter, never owned. The save and print
// dialogs and the extension manager are not registered: the manager runs
// them itself and is active for the time they run.
//
//     WindowManager manager(mainWindow);
//     manager.addWindow(aboutDialog, "AboutDialog");
//     manager.connectScanning(controller);   // disableScanning()/enableScanning()
//     connect(aboutAction, &QAction::triggered, [&] { manager.show(aboutDialog); });
//
// Main thread only. A modal dialog runs a nested event loop inside show().
class WindowManager : public QObject {
    Q_OBJECT
public:
    enum EState {
        EState_Inactive = 0, // no managed window open
        EState_Active = 1, // a managed window or dialog is open
    };

    // `parent` is the main window; it is also the Qt parent.
    explicit WindowManager(QObject* parent);
    // Unregisters every widget as removeWindow does.
    ~WindowManager() override;

    // Null is ignored; a second registration replaces the debug name.
    void addWindow(QWidget* widget, const QString& debugName);
    // Null and unregistered widgets are ignored.
    void removeWindow(QWidget* widget);
    bool isRegistered(QWidget* widget) const { return m_windows.contains(widget); }
    // Registered widgets visible in Qt's sense (a minimised one counts).
    int visibleWindowCount() const;
    bool hasVisibleWindows() const { return visibleWindowCount() > 0; }
    void setMaximumWindows(int maximum) { m_maxWindows = maximum; }
    int maximumWindows() const { return m_maxWindows; }
    EState state() const { return m_state; }

    // The save dialog: `dialog` is what show() is asked with, `run` shows it
    // modally and returns when it closes. Not owned.
    void setSaveDialog(QObject* dialog, std::function<void()> run);
    // The print dialog: `run` prints the image it is given, modally.
    void setPrintDialog(QObject* dialog, std::function<void(const QImage&)> run);
    // Where the print dialog's image comes from; by default the scan
    // store's current selection.
    void setSelectionSource(std::function<QImage()> source);
    // The extension host: its uiOpened() and uiClosed() signals keep the
    // state, and `showManagerUi` opens the extension manager modally. Null
    // is ignored.
    template <typename Host> void setPluginManager(Host* host, std::function<void()> showManagerUi)
    {
        if (!host)
            return;
        setPluginManagerObject(static_cast<QObject*>(host), std::move(showManagerUi));
        connect(host, &Host::uiClosed, this, &WindowManager::pluginManagerExtraWurstClose);
        connect(host, &Host::uiOpened, this, &WindowManager::pluginManagerExtraWurstOpen);
    }
    // The settings dialog brings the program and `mainWindow` forward before
    // it opens.
    void setSettingsDialog(QWidget* dialog, QWidget* mainWindow);
    // The updater's dialog opens modeless; every other registered dialog modal.
    void setUpdaterDialog(QWidget* dialog) { m_updaterDialog = dialog; }
    // Shows the program's Dock icon and activates it; by default the
    // desktop helper's.
    void setActivateApplication(std::function<void()> activate);
    // The viewer window that scans show in; the controller hands over each
    // new one. It is kept, not registered: a live scan is no secondary
    // window, so it neither counts against the limit nor stops scanning.
    // Null once that window is gone.
    void setScanViewer(QWidget* viewer) { m_scanViewer = viewer; }
    QWidget* scanViewer() const { return m_scanViewer; }

    // Shows a registered widget: a minimised one is restored, a visible one
    // gets the focus, a dialog asked for modally runs exec(), any other is
    // shown. Unregistered widgets are refused.
    void showWidget(QWidget* widget, bool modal);

    // Connects the scan signals to a controller's disableScanning() and
    // enableScanning() slots.
    template <typename Controller> void connectScanning(Controller* controller)
    {
        connect(this, &WindowManager::disableScan, controller, &Controller::disableScanning);
        connect(this, &WindowManager::enableScan, controller, &Controller::enableScanning);
    }

    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void active();
    void inactive();
    void disableScan();
    void enableScan();

public slots:
    // Opens the object: a registered widget, the save or print dialog or
    // the extension host. Refused above the window limit.
    void show(QObject* object);
    // Closes every registered widget; the program is inactive afterwards.
    void closeAll();
    // An extension's settings page opened.
    void pluginManagerExtraWurstOpen();
    // An extension's settings page or the extension manager closed.
    void pluginManagerExtraWurstClose();

private:
    void setPluginManagerObject(QObject* host, std::function<void()> showManagerUi);
    void applyState(EState state);
    void runDialog(const char* usageText, const std::function<void()>& run);
    void bringSettingsForward();

    QSet<QWidget*> m_windows;
    QMap<QWidget*, QString> m_windowNames;
    QObject* m_parent;
    EState m_state = EState_Inactive;
    int m_maxWindows = 1;
    QPointer<QObject> m_saveDialog;
    QPointer<QObject> m_printDialog;
    QPointer<QObject> m_pluginManager;
    std::function<void()> m_runSaveDialog;
    std::function<void(const QImage&)> m_runPrintDialog;
    std::function<void()> m_showPluginManagerUi;
    std::function<QImage()> m_selectionSource;
    QPointer<QWidget> m_settingsDialog;
    QPointer<QWidget> m_settingsMainWindow;
    QPointer<QWidget> m_updaterDialog;
    QPointer<QWidget> m_scanViewer;
    std::function<void()> m_activateApplication;
};

} // namespace shell
