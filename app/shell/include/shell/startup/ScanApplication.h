#pragma once

#include "shell/entry/CommandLine.h"
#include "shell/startup/StartupParts.h"

#include "services/application/CustomApplication.h"

#include <QString>

#include <memory>

class QSplashScreen;

// The program's application object: it runs the start-up sequence in its
// fixed order (command line, skin, first-run defaults, languages, updater,
// extension packages, extension host, main window, self-repair, splash
// screen, OCR languages, window display, sleep and wake, skin package),
// answers the messages of later starts, and tears the top-level objects down
// in reverse at the end.
class ScanApplication : public System::CustomApplication {
    Q_OBJECT
public:
    ScanApplication(const QString& key, int& argc, char** argv, System::CrashHandler* crashHandler,
        shell::StartupParts parts = shell::StartupParts::defaults());
    ~ScanApplication() override;

    // The start-up sequence; always true: a step that fails is logged and
    // the sequence goes on.
    bool initialize();
    // Deletes the splash screen, the main window and the extension host, in
    // that order, and stops the sleep, wake and session observers.
    void finish();

    // The start mode and packages of the command line.
    const shell::StartupRequest& startupRequest() const { return m_request; }
    shell::ShellWindow* mainWindow() const { return m_mainWindow.get(); }
    QSplashScreen* splashScreen() const { return m_splashScreen.get(); }

    // A message of a later start: "show" brings the window up, an existing
    // package file goes to the package service, anything else is refused.
    void handleInstanceMessage(const QString& message);

public Q_SLOTS:
    // A file opened from the desktop during start-up becomes the extension
    // package to install when the command line named none.
    void slotSetXpakPath(const QString& path);

protected:
    bool event(QEvent* event) override;

private:
    void parseArguments();
    void removePreviousMainLog();
    void configureUpdater();
    void selfRepairIfNeeded();
    void preloadOcrLanguages();
    void showMainWindow();

    shell::StartupParts m_parts;
    shell::StartupRequest m_request;
    std::unique_ptr<QSplashScreen> m_splashScreen;
    std::unique_ptr<shell::ExtensionHost> m_pluginManager;
    std::unique_ptr<shell::ShellWindow> m_mainWindow;
    std::unique_ptr<shell::SessionObserver> m_systemNotifications;
    bool m_powerRegistered = false;
};
