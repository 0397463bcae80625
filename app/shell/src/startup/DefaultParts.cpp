#include "shell/startup/StartupParts.h"

#include "shell/instance/PackageQueue.h"
#include "shell/splash/SplashScreen.h"
#include "shell/startup/EngineRegistration.h"
#include "shell/startup/PlainMainWindow.h"

#include "services/session/SessionEventPoster.h"
#include "session/LogindSessionSource.h"

#include "veneer/Logger.h"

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

class NoFirstRunDefaults : public FirstRunService {
public:
    void initializeFirstRun() override { }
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

// No OCR library is installed: it offers no language and never becomes available.
class NoOcrLibrary : public OcrService {
public:
    QStringList supportedLanguages() const override { return QStringList(); }
    void setLanguages(const QStringList&) override { }
    bool isOcrInitialized() const override { return true; }
    bool isOcrAvailable() const override { return false; }
    QString ocrPath() const override { return QString(); }
    void onInitialized(std::function<void(bool, const QString&)>) override { }
};

// Sleep and wake from logind, posted to every top-level window. Lock,
// unlock and user switching are the session observer's.
class LogindSleepWake : public PowerService {
public:
    bool registerForSleepAndWake() override
    {
        m_source = std::make_unique<platform::session::LogindSessionSource>();
        m_poster = std::make_unique<pb_utilities::SessionEventPoster>(*m_source);
        pb_utilities::SessionEventPoster* poster = m_poster.get();
        const bool started = m_source->start([poster](platform::session::ESessionEvent event) {
            if (event == platform::session::ESessionEvent_Suspend
                || event == platform::session::ESessionEvent_Resume)
                poster->post(event);
        });
        if (!started) {
            QLOG_WARN(Logging::Secret::getLogger("Ui.Demo"))
                << "No sleep and wake notifications:" << m_source->errorString();
            unregister();
        }
        return started;
    }
    void unregister() override
    {
        if (m_source)
            m_source->stop();
        m_poster.reset();
        m_source.reset();
    }
    ~LogindSleepWake() override { unregister(); }

private:
    std::unique_ptr<platform::session::LogindSessionSource> m_source;
    std::unique_ptr<pb_utilities::SessionEventPoster> m_poster;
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
    parts.firstRun = std::make_unique<NoFirstRunDefaults>();
    parts.updater = std::make_unique<NoUpdater>();
    parts.packages = std::make_unique<PackageQueue>();
    parts.ocr = std::make_unique<NoOcrLibrary>();
    parts.power = std::make_unique<LogindSleepWake>();
    parts.firmwareWindow = std::make_unique<NoFirmwareWindow>();
    parts.registerEngine = registerEngineParts;
    parts.makeSessionObserver = [] { return std::make_unique<SessionObserver>(); };
    parts.makeExtensionHost = []() -> std::unique_ptr<ExtensionHost> { return std::make_unique<NoExtensionHost>(); };
    parts.makeMainWindow = [](const MainWindowArgs& args) -> std::unique_ptr<ShellWindow> {
        return std::make_unique<PlainMainWindow>(args, args.windowTitle);
    };
    parts.makeSplashScreen = []() -> std::unique_ptr<QSplashScreen> { return std::make_unique<SplashScreen>(); };
    return parts;
}

} // namespace shell
