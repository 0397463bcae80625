#include "shell/startup/StartupParts.h"

#include "shell/dialogs/ProgramDialogs.h"
#include "shell/mainwindow/MainWindow.h"
#include "shell/splash/SplashScreen.h"
#include "shell/startup/EngineRegistration.h"
#include "shell/startup/ExtensionHostAdapter.h"
#include "shell/startup/SkinManagerParts.h"
#include "shell/updater/UpdaterParts.h"

#include "shell/firstrun/FirstRun.h"
#include "shell/ocr/OcrGateParts.h"
#include "shell/session/SystemNotificationHelper.h"

#include <QCoreApplication>

namespace shell {

namespace {

class FirstRunDefaults : public FirstRunService {
public:
    void initializeFirstRun() override { applyFirstRunDefaults(); }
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

} // namespace

StartupParts StartupParts::defaults()
{
    StartupParts parts;
    parts.skin = skinManagerService();
    parts.firstRun = std::make_unique<FirstRunDefaults>();
    parts.updater = makeUpdaterService();
    ExtensionHostParts extensions = extensionHostParts();
    parts.packages = std::move(extensions.packages);
    parts.ocr = ocrGateStartupPart();
    auto session = std::make_shared<SessionState>();
    parts.power = std::make_unique<SleepWakeThroughSession>(session);
    parts.firmwareWindow = programFirmwareWindowService();
    parts.registerEngine = registerEngineParts;
    parts.makeSessionObserver = [session]() -> std::unique_ptr<SessionObserver> {
        return std::make_unique<SessionObserverOverLogind>(session);
    };
    parts.makeExtensionHost = std::move(extensions.makeHost);
    parts.makeMainWindow = [](const MainWindowArgs& args) -> std::unique_ptr<ShellWindow> {
        MainWindowParts windowParts = MainWindowParts::defaults(args.windowTitle);
        windowParts.skin = skinManagerWindowSkin(args.windowTitle);
        // The updater hears of the extensions the host found and of the skin.
        windowParts.updater = makeMainWindowUpdater(installedComponentsOf(args.extensionHost));
        // The dialogs take their title and looks from the skin in force.
        windowParts.dialogs
            = programDialogs(std::move(windowParts.dialogs), *windowParts.skin, windowParts.desktop);
        return std::make_unique<MainWindow>(args, std::move(windowParts));
    };
    parts.makeSplashScreen
        = []() -> std::unique_ptr<QSplashScreen> { return std::make_unique<SplashScreen>(); };
    return parts;
}

} // namespace shell
