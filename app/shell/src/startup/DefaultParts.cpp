#include "shell/startup/StartupParts.h"

#include "shell/instance/PackageQueue.h"
#include "shell/splash/SplashScreen.h"
#include "shell/startup/EngineRegistration.h"
#include "shell/startup/SkinManagerParts.h"
#include "shell/updater/UpdaterParts.h"
#include "shell/mainwindow/MainWindow.h"

#include "shell/firstrun/FirstRun.h"
#include "shell/firstrun/OcrLanguages.h"
#include "shell/session/SystemNotificationHelper.h"

#include <QCoreApplication>

namespace shell {

namespace {

// The parts below stand in for subsystems that are built later: each does
// what the program needs to start and run without them.

class FirstRunDefaults : public FirstRunService {
public:
    void initializeFirstRun() override { applyFirstRunDefaults(); }
};

class NoExtensionHost : public ExtensionHost {
public:
    void setMainWindow(QWidget*) override { }
    void parseModules() override { }
    void unloadAll() override { }
    QStringList failedModules() const override { return QStringList(); }
};

// Until the OCR library's dispatcher is there: the languages are those of
// the recognition engine's installed trained data, and no recognition is
// available.
class OcrLanguagesOnly : public OcrService {
public:
    QStringList supportedLanguages() const override { return TessdataOcrLanguages().offeredOcrLanguages(); }
    void setLanguages(const QStringList&) override { }
    bool isOcrInitialized() const override { return true; }
    bool isOcrAvailable() const override { return false; }
    QString ocrPath() const override { return QString(); }
    void onInitialized(std::function<void(bool, const QString&)>) override { }
};

// The session observer follows logind: screen lock, user switching, and
// sleep and wake too, which logind reports on the same connection.
struct SessionState {
    SystemNotificationHelper* helper = nullptr;
};

class SessionObserverOverLogind : public SessionObserver {
public:
    explicit SessionObserverOverLogind(std::shared_ptr<SessionState> state)
        : m_state(std::move(state))
    {
        m_state->helper = &m_helper;
    }
    ~SessionObserverOverLogind() override { m_state->helper = nullptr; }

private:
    std::shared_ptr<SessionState> m_state;
    SystemNotificationHelper m_helper;
};

// Sleep and wake reach the windows through the session observer; registered
// means that it follows logind.
class SleepWakeThroughSession : public PowerService {
public:
    explicit SleepWakeThroughSession(std::shared_ptr<SessionState> state)
        : m_state(std::move(state))
    {
    }
    bool registerForSleepAndWake() override { return m_state->helper && m_state->helper->isObserving(); }
    void unregister() override { }

private:
    std::shared_ptr<SessionState> m_state;
};

class NoFirmwareWindow : public FirmwareWindowService {
public:
    void setParentWidget(QWidget*) override { }
};

} // namespace

StartupParts StartupParts::defaults()
{
    StartupParts parts;
    parts.skin = skinManagerService();
    parts.firstRun = std::make_unique<FirstRunDefaults>();
    parts.updater = makeUpdaterService();
    parts.packages = std::make_unique<PackageQueue>();
    parts.ocr = std::make_unique<OcrLanguagesOnly>();
    auto session = std::make_shared<SessionState>();
    parts.power = std::make_unique<SleepWakeThroughSession>(session);
    parts.firmwareWindow = std::make_unique<NoFirmwareWindow>();
    parts.registerEngine = registerEngineParts;
    parts.makeSessionObserver = [session]() -> std::unique_ptr<SessionObserver> {
        return std::make_unique<SessionObserverOverLogind>(session);
    };
    parts.makeExtensionHost = []() -> std::unique_ptr<ExtensionHost> { return std::make_unique<NoExtensionHost>(); };
    parts.makeMainWindow = [](const MainWindowArgs& args) -> std::unique_ptr<ShellWindow> {
        MainWindowParts windowParts = MainWindowParts::defaults(args.windowTitle);
        windowParts.skin = skinManagerWindowSkin(args.windowTitle);
        return std::make_unique<MainWindow>(args, std::move(windowParts));
    };
    parts.makeSplashScreen = []() -> std::unique_ptr<QSplashScreen> { return std::make_unique<SplashScreen>(); };
    return parts;
}

} // namespace shell
