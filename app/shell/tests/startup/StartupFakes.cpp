/*
 * Builds the StartupParts that the start-up tests run on, out of fakes that append a line to a
 * shared journal instead of doing real work. Their answers come from a Script filled in
 * beforehand, and queries such as failedSkin or supportedLanguages leave no line, so asking twice
 * does not upset an expected order. recordingParts makes the services at once but supplies
 * functions for the engine, session observer, extension host, main window and splash, whose lines
 * therefore appear when start-up calls for them. The journal must outlive the parts, because
 * several fakes also write to it when they are destroyed.
 */
#include "startup/StartupFakes.h"

namespace shelltest {

namespace {

class Skin : public shell::SkinService {
public:
    Skin(Journal& journal, const Script& script)
        : m_journal(journal)
        , m_script(script)
    {
    }
    // The flag is formatted as a number: false gives "skin.initSkin(0)" and true
    // "skin.initSkin(1)". The other flags journaled by these fakes come out the same way, and the
    // expected lists rely on it.
    void initSkin(bool reinit) override { m_journal << QStringLiteral("skin.initSkin(%1)").arg(reinit); }
    std::optional<updater::InstalledSkin> failedSkin() const override { return m_script.failedSkin; }
    QString windowTitle() const override { return QStringLiteral("Quillpad Test"); }

private:
    Journal& m_journal;
    Script m_script;
};

class FirstRun : public shell::FirstRunService {
public:
    FirstRun(Journal& journal, const Script& script)
        : m_journal(journal)
        , m_script(script)
    {
    }
    // The line is written before anything can fail, so a first run that throws still shows in the
    // journal. A text in firstRunThrows wins over firstRunDoes, which is then skipped.
    void initializeFirstRun() override
    {
        m_journal << QStringLiteral("firstRun");
        if (!m_script.firstRunThrows.empty())
            throw std::runtime_error(m_script.firstRunThrows);
        if (m_script.firstRunDoes)
            m_script.firstRunDoes();
    }

private:
    Journal& m_journal;
    Script m_script;
};

class Updater : public shell::UpdaterService {
public:
    explicit Updater(Journal& journal)
        : m_journal(journal)
    {
    }
    void setUpdateMode(int mode) override
    {
        m_journal << QStringLiteral("updater.setUpdateMode(%1)").arg(mode);
    }
    void setAutoUpdateFrequency(int frequency) override
    {
        m_journal << QStringLiteral("updater.setAutoUpdateFrequency(%1)").arg(frequency);
    }
    void connectDialog(bool own) override
    {
        m_journal << QStringLiteral("updater.connectDialog(%1)").arg(own);
    }
    void setUpdaterUrl(const QString& url) override
    {
        m_journal << QStringLiteral("updater.setUpdaterUrl(%1)").arg(url);
    }
    // The answer is fixed at false; with it, the sequence test expects start-up to go on to the
    // session, the host and the window.
    bool installCompletelyDownloadedUpdates(bool startHidden) override
    {
        m_journal << QStringLiteral("updater.installDownloaded(hidden=%1)").arg(startHidden);
        return false;
    }
    // Each record as "id version (build) category"; the skin as "version (build)".
    bool doSelfRepairing(
        const QList<updater::InstalledModule>& modules, const updater::InstalledSkin* skin) override
    {
        QStringList records;
        // The four values go in with a single arg call, so a "%1" inside a version or name is not
        // taken for a placeholder. A module ext.mail, version 2.1, build 7, category share becomes
        // "ext.mail 2.1 (7) share"; further modules follow after a comma, and an empty list leaves
        // nothing before the semicolon.
        for (const updater::InstalledModule& module : modules)
            records << QStringLiteral("%1 %2 (%3) %4")
                           .arg(module.id, module.version, module.build, module.categoryName);
        const QString failedSkin
            = skin ? QStringLiteral("%1 (%2)").arg(skin->version, skin->build) : QStringLiteral("none");
        m_journal << QStringLiteral("updater.selfRepair(%1;skin=%2)")
                         .arg(records.join(QLatin1Char(',')), failedSkin);
        return true;
    }
    void setWindowTitle(const QString& title) override
    {
        m_journal << QStringLiteral("updater.setWindowTitle(%1)").arg(title);
    }
    // The widget is left out of the line: a test sees when the parent is set, not which one it is.
    void setParent(QWidget*) override { m_journal << QStringLiteral("updater.setParent"); }

private:
    Journal& m_journal;
};

class Packages : public shell::PackageService {
public:
    explicit Packages(Journal& journal)
        : m_journal(journal)
    {
    }
    void installXpaksDuringSplashScreen(const QString& path) override
    {
        m_journal << QStringLiteral("packages.install(%1)").arg(path);
    }
    void packageReceived(const QString& path) override
    {
        m_journal << QStringLiteral("packages.received(%1)").arg(path);
    }

private:
    Journal& m_journal;
};

class Host : public shell::ExtensionHost {
public:
    // Creation and destruction are journaled so that a test can place the host's lifetime against
    // the window's: made before it, deleted after it.
    Host(Journal& journal, const Script& script)
        : m_journal(journal)
        , m_script(script)
    {
        m_journal << QStringLiteral("host.create");
    }
    ~Host() override { m_journal << QStringLiteral("host.delete"); }
    void setMainWindow(QWidget* window) override
    {
        // The title shows that the window was already made and named when the host received it. A
        // null window gives empty parentheses instead of a crash.
        m_journal << QStringLiteral("host.setMainWindow(%1)").arg(window ? window->windowTitle() : QString());
    }
    void parseModules() override { m_journal << QStringLiteral("host.parseModules"); }
    void unloadAll() override { m_journal << QStringLiteral("host.unloadAll"); }
    QList<updater::InstalledModule> failedModules() const override { return m_script.failedModules; }

private:
    Journal& m_journal;
    Script m_script;
};

class Ocr : public shell::OcrService {
public:
    Ocr(Journal& journal, const Script& script)
        : m_journal(journal)
        , m_script(script)
    {
    }
    QStringList supportedLanguages() const override { return m_script.supportedOcrLanguages; }
    void setLanguages(const QStringList& languages) override
    {
        m_journal << QStringLiteral("ocr.setLanguages(%1)").arg(languages.join(QLatin1Char(',')));
    }
    bool isOcrInitialized() const override { return m_script.ocrInitialized; }
    bool isOcrAvailable() const override { return true; }
    QString ocrPath() const override { return QStringLiteral("/ocr"); }
    // The callback is dropped and never called, so a test can see that start-up asked to be told
    // later, but not what happens once the library is ready.
    void onInitialized(std::function<void(bool, const QString&)>) override
    {
        m_journal << QStringLiteral("ocr.onInitialized");
    }

private:
    Journal& m_journal;
    Script m_script;
};

class Power : public shell::PowerService {
public:
    Power(Journal& journal, const Script& script)
        : m_journal(journal)
        , m_script(script)
    {
    }
    // The attempt is journaled even when the script makes it fail, so a refusal differs from a
    // call that was never made.
    bool registerForSleepAndWake() override
    {
        m_journal << QStringLiteral("power.register");
        return m_script.powerRegisters;
    }
    void unregister() override { m_journal << QStringLiteral("power.unregister"); }

private:
    Journal& m_journal;
    Script m_script;
};

class Firmware : public shell::FirmwareWindowService {
public:
    explicit Firmware(Journal& journal)
        : m_journal(journal)
    {
    }
    void setParentWidget(QWidget*) override { m_journal << QStringLiteral("firmware.setParentWidget"); }

private:
    Journal& m_journal;
};

class Session : public shell::SessionObserver {
public:
    explicit Session(Journal& journal)
        : m_journal(journal)
    {
        m_journal << QStringLiteral("session.create");
    }
    ~Session() override { m_journal << QStringLiteral("session.delete"); }

private:
    Journal& m_journal;
};

} // namespace

// The script is copied into the fakes and the functions below, since the default argument is a
// temporary that is gone before start-up calls them.
shell::StartupParts recordingParts(Journal& journal, const Script& script)
{
    shell::StartupParts parts;
    parts.skin = std::make_unique<Skin>(journal, script);
    parts.firstRun = std::make_unique<FirstRun>(journal, script);
    parts.updater = std::make_unique<Updater>(journal);
    parts.packages = std::make_unique<Packages>(journal);
    parts.ocr = std::make_unique<Ocr>(journal, script);
    parts.power = std::make_unique<Power>(journal, script);
    parts.firmwareWindow = std::make_unique<Firmware>(journal);
    // Captured by value, this pointer stays good after the function returns, for as long as the
    // caller's journal lives.
    Journal* log = &journal;
    parts.registerEngine = [log] { *log << QStringLiteral("engine.register"); };
    parts.makeSessionObserver = [log] { return std::make_unique<Session>(*log); };
    parts.makeExtensionHost = [log, script]() -> std::unique_ptr<shell::ExtensionHost> {
        return std::make_unique<Host>(*log, script);
    };
    parts.makeMainWindow
        = [log, script](const shell::MainWindowArgs& args) -> std::unique_ptr<shell::ShellWindow> {
        // With quitWith at its default of -1 the window starts no timer and leaves the event loop
        // alone; a code of 0 or more makes init arrange the exit.
        return std::make_unique<FakeWindow>(*log, args, script.quitWith);
    };
    parts.makeSplashScreen
        = [log]() -> std::unique_ptr<QSplashScreen> { return std::make_unique<FakeSplash>(*log); };
    return parts;
}

} // namespace shelltest
