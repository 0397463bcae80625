#pragma once

#include "services/application/CrashHandler.h"
#include "updater/InstalledComponents.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class PluginManager;
class QSplashScreen;
class QWidget;

// What the start-up sequence of the application object needs of the
// subsystems that are built on top of the shell: the skin, the first-run
// defaults, the updater, the extension packages and the extension host, the
// main window, the OCR library, sleep and wake. Each is reached through a
// small interface so that the sequence is the same whichever implementation
// stands behind it; StartupParts::defaults() gives the program's own.
namespace shell {

class WindowManager;

class SkinService {
public:
    virtual ~SkinService() = default;
    // Loads and applies the configured skin.
    virtual void initSkin(bool reinit) = 0;
    // The configured skin's description when it failed to load (self-repair
    // asks for it again); none when it loaded.
    virtual std::optional<updater::InstalledSkin> failedSkin() const = 0;
    // The product name shown in titles.
    virtual QString windowTitle() const = 0;
};

class FirstRunService {
public:
    virtual ~FirstRunService() = default;
    // First-run defaults and the check of the interface language.
    virtual void initializeFirstRun() = 0;
};

class UpdaterService {
public:
    virtual ~UpdaterService() = default;
    virtual void setUpdateMode(int mode) = 0;
    virtual void setAutoUpdateFrequency(int frequency) = 0;
    // True: the updater shows its own dialog; false: the main window does.
    virtual void connectDialog(bool own) = 0;
    virtual void setUpdaterUrl(const QString& url) = 0;
    // Installs updates whose download completed in an earlier run; true when
    // these checks failed.
    virtual bool installCompletelyDownloadedUpdates(bool startHidden) = 0;
    // Requests failed modules (and the skin, when it failed; null when it
    // loaded) again, as their descriptions name them; true when the repair
    // failed.
    virtual bool doSelfRepairing(
        const QList<updater::InstalledModule>& failedModules, const updater::InstalledSkin* failedSkin)
        = 0;
    virtual void setWindowTitle(const QString& title) = 0;
    virtual void setParent(QWidget* mainWindow) = 0;
};

// Extension packages handed to the program (command line, desktop, a later
// start) before the extension host exists.
class PackageService {
public:
    virtual ~PackageService() = default;
    // The package at `path` (none when empty), then those waiting for all users.
    virtual void installXpaksDuringSplashScreen(const QString& path) = 0;
    // A package that reached the running program.
    virtual void packageReceived(const QString& path) = 0;
};

// What the main window shows of one extension.
struct ExtensionUiInfo {
    enum Type { Paste = 0, Share = 1, Custom = 7, Ocr = 8, Other = 9 };
    QString id;
    QString title;
    QString iconPath;
    int type = Other;
    // Bits of the main-window commands the extension switches off while enabled.
    unsigned uiDisableFlags = 0;
};

// The main window's side of the extension host's reports.
class ExtensionUiListener {
public:
    virtual ~ExtensionUiListener() = default;
    virtual void enableExtensionInUi(const ExtensionUiInfo& extension) = 0;
    virtual void disableExtensionInUi(const ExtensionUiInfo& extension) = 0;
    virtual void showExtensionMessage(const QString& message, bool link) = 0;
};

class ExtensionHost {
public:
    virtual ~ExtensionHost() = default;
    virtual void setMainWindow(QWidget* mainWindow) = 0;
    // Discovers and loads the installed extensions.
    virtual void parseModules() = 0;
    virtual void unloadAll() = 0;
    // The modules that failed to load, as their descriptions give them.
    virtual QList<updater::InstalledModule> failedModules() const = 0;
    // The modules found installed, in the host's order; none by default.
    virtual QList<updater::InstalledModule> installedModules() const { return {}; }

    // What the main window asks; a host without extensions has none to offer.
    virtual void setUiListener(ExtensionUiListener* listener) { (void)listener; }
    // Reports every enabled extension to the listener.
    virtual void announceEnabledExtensions() { }
    virtual void execute(const QString& id, const QImage& image)
    {
        (void)id;
        (void)image;
    }
    // Empty when no extension has the id.
    virtual QString extensionTitle(const QString& id) const
    {
        (void)id;
        return QString();
    }
    // Installs an extension package; gives back its module id.
    virtual bool installXpak(const QString& path, QString& moduleId)
    {
        (void)path;
        (void)moduleId;
        return false;
    }
    // Whether the package at `path` is an OCR engine module.
    virtual bool isOcrPackage(const QString& path) const
    {
        (void)path;
        return false;
    }
    virtual void ocrEngineIsLoaded(const QString& ocrPath) { (void)ocrPath; }
    // The manager the window registry shows as the extension manager
    // dialog; null: no dialog.
    virtual PluginManager* pluginManager() { return nullptr; }
    // The main window's window registry: the manager dialog and extension
    // windows join it, and it follows them being open.
    virtual void setWindowManager(WindowManager* windows) { (void)windows; }
};

// What the main window is built from.
struct MainWindowArgs {
    System::CrashHandler* crashHandler = nullptr;
    ExtensionHost* extensionHost = nullptr;
    bool startHidden = false;
    // The skin's product name.
    QString windowTitle;
};

class ShellWindow {
public:
    virtual ~ShellWindow() = default;
    virtual QWidget* widget() = 0;
    // Second-phase set-up (creates the controller and starts the engine).
    virtual void init() = 0;
    virtual void ocrInitialized(bool available, const QString& ocrPath) = 0;
    // Installs the skin package named on the command line; nothing when empty.
    virtual void installXskn(const QString& path) = 0;
    // Installs an extension package a later start handed over.
    virtual void installXpak(const QString& path) = 0;
    // Shows, raises and activates the window (a later start asked for it).
    virtual void showAndActivate() = 0;
};

class OcrService {
public:
    virtual ~OcrService() = default;
    // Empty while the OCR library offers nothing (none installed).
    virtual QStringList supportedLanguages() const = 0;
    virtual void setLanguages(const QStringList& languages) = 0;
    virtual bool isOcrInitialized() const = 0;
    virtual bool isOcrAvailable() const = 0;
    virtual QString ocrPath() const = 0;
    // Called once when the library has finished initialising.
    virtual void onInitialized(std::function<void(bool available, const QString& ocrPath)> callback) = 0;
};

// Sleep and wake of the system, turned into events for the top-level windows.
class PowerService {
public:
    virtual ~PowerService() = default;
    // False when the system cannot tell; the program runs without it.
    virtual bool registerForSleepAndWake() = 0;
    virtual void unregister() = 0;
};

class FirmwareWindowService {
public:
    virtual ~FirmwareWindowService() = default;
    virtual void setParentWidget(QWidget* parent) = 0;
};

// The observer of user switching and screen locking; alive while it exists.
class SessionObserver {
public:
    virtual ~SessionObserver() = default;
};

struct StartupParts {
    std::unique_ptr<SkinService> skin;
    std::unique_ptr<FirstRunService> firstRun;
    std::unique_ptr<UpdaterService> updater;
    std::unique_ptr<PackageService> packages;
    std::unique_ptr<OcrService> ocr;
    std::unique_ptr<PowerService> power;
    std::unique_ptr<FirmwareWindowService> firmwareWindow;
    // Made by the sequence at their steps.
    std::function<void()> registerEngine;
    std::function<std::unique_ptr<SessionObserver>()> makeSessionObserver;
    std::function<std::unique_ptr<ExtensionHost>()> makeExtensionHost;
    std::function<std::unique_ptr<ShellWindow>(const MainWindowArgs&)> makeMainWindow;
    std::function<std::unique_ptr<QSplashScreen>()> makeSplashScreen;

    // The program's own parts; a test replaces those it records.
    static StartupParts defaults();
};

} // namespace shell
