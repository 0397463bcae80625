#include "shell/startup/StartupParts.h"

#include "shell/instance/PackageQueue.h"
#include "shell/splash/SplashScreen.h"
#include "shell/startup/EngineRegistration.h"
#include "shell/mainwindow/MainWindow.h"

#include "shell/firstrun/FirstRun.h"
#include "shell/ocr/OcrGateParts.h"
#include "shell/session/SystemNotificationHelper.h"

#include <QCoreApplication>

namespace shell {

namespace {

// The parts below stand in for subsystems that are built later: each does
// what the program needs to start and run without them.

class DefaultSkin : public SkinService {
public:
    void initSkin(bool) override { }
    bool skinFailedToLoad() const override { return false; }
    QString windowTitle() const override { return QCoreApplication::applicationName(); }
};

class FirstRunDefaults : public FirstRunService {
public:
    void initializeFirstRun() override { applyFirstRunDefaults(); }
};

class NoUpdater : public UpdaterService {
public:
    void setUpdateMode(int) override { }
    void setAutoUpdateFrequency(int) override { }
    void connectDialog(bool) override { }
    void setUpdaterUrl(const QString&) override { }
    bool installCompletelyDownloadedUpdates(bool) override { return false; }
    bool doSelfRepairing(const QStringList&, bool) override { return false; }
    void setWindowTitle(const QString&) override { }
    void setParent(QWidget*) override { }
};

class NoExtensionHost : public ExtensionHost {
public:
    void setMainWindow(QWidget*) override { }
    void parseModules() override { }
    void unloadAll() override { }
    QStringList failedModules() const override { return QStringList(); }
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
    parts.skin = std::make_unique<DefaultSkin>();
    parts.firstRun = std::make_unique<FirstRunDefaults>();
    parts.updater = std::make_unique<NoUpdater>();
    parts.packages = std::make_unique<PackageQueue>();
    parts.ocr = ocrGateStartupPart();
    auto session = std::make_shared<SessionState>();
    parts.power = std::make_unique<SleepWakeThroughSession>(session);
    parts.firmwareWindow = std::make_unique<NoFirmwareWindow>();
    parts.registerEngine = registerEngineParts;
    parts.makeSessionObserver = [session]() -> std::unique_ptr<SessionObserver> {
        return std::make_unique<SessionObserverOverLogind>(session);
    };
    parts.makeExtensionHost = []() -> std::unique_ptr<ExtensionHost> { return std::make_unique<NoExtensionHost>(); };
    parts.makeMainWindow = [](const MainWindowArgs& args) -> std::unique_ptr<ShellWindow> {
        return std::make_unique<MainWindow>(args, MainWindowParts::defaults(args.windowTitle));
    };
    parts.makeSplashScreen = []() -> std::unique_ptr<QSplashScreen> { return std::make_unique<SplashScreen>(); };
    return parts;
}

} // namespace shell
