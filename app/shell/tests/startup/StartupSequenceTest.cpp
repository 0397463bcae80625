/*
 * Runs the real ScanApplication over the recording fakes and checks which start-up steps happen,
 * in what order and with what arguments. A test calls start to build the application, may then
 * change settings or send events, and calls initialize, which does the start-up proper; the
 * journal then holds the fakes' calls mixed with the log's step markers. Table-driven tests call
 * stop before each row, so that no application, argument or journal line is carried over from the
 * row before. Some tests go on to finish, to check what is torn down, or hand over messages as a
 * later start of the program would.
 */
#include "startup/StartupFakes.h"
#include "testsupport/RecordingAppender.h"
#include "testsupport/TestMain.h"

#include "shell/startup/ScanApplication.h"

#include "services/usage/UtilizationLogger.h"
#include "testsupport/TempDir.h"
#include "veneer/ConfigKeys.h"
#include "veneer/ConfigUi.h"

#include <QApplication>
#include <QFile>
#include <QFileOpenEvent>
#include <QRegularExpression>
#include <QSplashScreen>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace shelltest;
using ::testing::ElementsAreArray;

namespace {

// Owns everything the application points into. Members are destroyed in reverse order, so the
// journal and the argument storage, declared before m_app and m_log, are still there when those
// two go.
class StartupSequence : public ::testing::Test {
protected:
    // The program started with `arguments` (after its own path), over fakes.
    ScanApplication& start(const QStringList& arguments, const Script& script = Script())
    {
        m_arguments.push_back("quillpad");
        for (const QString& argument : arguments)
            m_arguments.push_back(argument.toStdString());
        // The pointers are taken in a loop of their own, once m_arguments has stopped growing: a
        // push_back may move the strings, and the address of a short string's text moves with it.
        for (std::string& argument : m_arguments)
            m_argv.push_back(argument.data());
        // The closing null follows the argv convention and is not counted in m_argc. QApplication
        // keeps a reference to argc and uses argv for as long as it lives, which is why both are
        // members and not locals.
        m_argv.push_back(nullptr);
        m_argc = static_cast<int>(m_arguments.size());
        m_app = std::make_unique<ScanApplication>(QStringLiteral("StartupSequenceTestKey"), m_argc,
            m_argv.data(), nullptr, recordingParts(journal, script));
        m_log = std::make_unique<testsupport::RecordedLogger>("Ui.Demo");
        // Step markers go into the same journal as the calls, so one list shows both in order.
        // Only the first word is kept, which drops the changing rest of the text: a message that
        // begins "Starting " becomes "log:Starting".
        m_log->onEvent([this](const testsupport::RecordingAppender::Event& event) {
            const QString text = QString::fromStdString(event.message);
            static const QRegularExpression marker(QStringLiteral("^(======[A-Za-z]|Starting )"));
            if (event.logger == "Ui.Demo" && marker.match(text).hasMatch())
                journal << QStringLiteral("log:") + text.section(QLatin1Char(' '), 0, 0);
        });
        return *m_app;
    }

    // The journal without the log lines.
    QStringList calls() const { return journal.filter(QRegExp(QStringLiteral("^(?!log:)"))); }

    // Creates a real file, because a message that names a missing package is refused. The path
    // returned is absolute, which matters for the same reason: a bare file name is refused too.
    QString package(const QString& name)
    {
        const QString path = QString::fromStdString((m_files / name.toStdString()).string());
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write("PK");
        return path;
    }

    // The recorder goes first, as its callback writes to this fixture's journal. Resetting an
    // empty pointer does nothing, so this may run before a first start and again after stop.
    void TearDown() override
    {
        m_log.reset();
        m_app.reset();
    }

    // Ends the program started before, for the next case.
    void stop()
    {
        // The journal is cleared after the application is gone, because its fakes write their
        // delete lines while being destroyed. References returned by start are dead from here on.
        TearDown();
        journal.clear();
        m_arguments.clear();
        m_argv.clear();
    }

    testsupport::OwnApplication m_own;
    testsupport::TempHome m_home;
    testsupport::TempDir m_files;
    Journal journal;
    std::vector<std::string> m_arguments;
    std::vector<char*> m_argv;
    int m_argc = 0;
    std::unique_ptr<ScanApplication> m_app;
    std::unique_ptr<testsupport::RecordedLogger> m_log;
};

// Standard strings let gmock print a mismatch as readable text.
std::vector<std::string> asVector(const QStringList& list)
{
    std::vector<std::string> result;
    for (const QString& item : list)
        result.push_back(item.toStdString());
    return result;
}

} // namespace

// The two packages take different routes: the xpak is installed early, before the host exists,
// while the xskn waits for the window and comes last. The splash is hidden only after the window
// is shown, so the screen is never empty in between. A new start-up step has to be added to this
// list at its exact place.
TEST_F(StartupSequence, ANormalStartRunsEveryStepInOrderAndFinishTearsDownInReverse)
{
    const QString xpak = package(QStringLiteral("Translate.xpak"));
    const QString xskn = package(QStringLiteral("Night.xskn"));
    ScanApplication& app = start({xpak, xskn});
    ASSERT_TRUE(app.initialize());

    const QStringList expected{
        QStringLiteral("log:======Parse"),
        QStringLiteral("skin.initSkin(0)"),
        QStringLiteral("log:======InitSkin"),
        QStringLiteral("firstRun"),
        QStringLiteral("log:======AppInit"),
        QStringLiteral("log:======Beta"),
        QStringLiteral("log:======Lang"),
        QStringLiteral("log:======LibPath"),
        QStringLiteral("updater.setUpdateMode(0)"),
        QStringLiteral("updater.setAutoUpdateFrequency(1)"),
        QStringLiteral("updater.connectDialog(1)"),
        QStringLiteral("updater.installDownloaded(hidden=0)"),
        QStringLiteral("session.create"),
        QStringLiteral("log:Starting"),
        QStringLiteral("engine.register"),
        QStringLiteral("packages.install(%1)").arg(xpak),
        QStringLiteral("host.create"),
        QStringLiteral("window.create(hidden=0)"),
        QStringLiteral("host.setMainWindow(Quillpad Test)"),
        QStringLiteral("host.parseModules"),
        QStringLiteral("updater.setWindowTitle(Quillpad Test)"),
        QStringLiteral("splash.create"),
        QStringLiteral("splash.shown"),
        QStringLiteral("window.init"),
        QStringLiteral("ocr.setLanguages(English)"),
        QStringLiteral("window.ocrInitialized(1)"),
        QStringLiteral("window.shown"),
        QStringLiteral("splash.hidden"),
        QStringLiteral("updater.setParent"),
        QStringLiteral("firmware.setParentWidget"),
        QStringLiteral("power.register"),
        QStringLiteral("window.installXskn(%1)").arg(xskn),
    };
    EXPECT_THAT(asVector(journal), ElementsAreArray(asVector(expected)));
    EXPECT_TRUE(app.mainWindow()->widget()->isVisible());
    EXPECT_FALSE(QApplication::quitOnLastWindowClosed()) << "closing the window must not end the program";

    // Cleared so that what follows is the teardown alone. The window goes before the host that was
    // given it, and the session observer, made before both, goes last.
    journal.clear();
    app.finish();
    EXPECT_THAT(asVector(calls()),
        ElementsAreArray(asVector(
            {QStringLiteral("splash.delete"), QStringLiteral("window.delete"), QStringLiteral("host.delete"),
                QStringLiteral("power.unregister"), QStringLiteral("session.delete")})));
}

// Hidden does not mean absent: the window is still created and initialised, so that a later "show"
// has something to bring up. The loop over the top-level widgets also catches a window that did
// not come from the fakes.
TEST_F(StartupSequence, StartedWithTrayTheProgramShowsNoSplashAndNoWindow)
{
    ScanApplication& app = start({QStringLiteral("/tray")});
    ASSERT_TRUE(app.initialize());

    EXPECT_FALSE(app.startupRequest().showMainWindow);
    EXPECT_EQ(app.splashScreen(), nullptr);
    EXPECT_FALSE(journal.contains(QStringLiteral("splash.create")));
    EXPECT_TRUE(journal.contains(QStringLiteral("window.create(hidden=1)")));
    EXPECT_TRUE(journal.contains(QStringLiteral("updater.installDownloaded(hidden=1)")));
    EXPECT_TRUE(journal.contains(QStringLiteral("window.init")));
    EXPECT_FALSE(journal.contains(QStringLiteral("window.shown")));
    for (QWidget* widget : QApplication::topLevelWidgets())
        EXPECT_FALSE(widget->isVisible()) << widget->metaObject()->className();

    // A later start's "show" brings it up.
    app.handleInstanceMessage(QStringLiteral("show"));
    EXPECT_TRUE(app.mainWindow()->widget()->isVisible());
}

TEST_F(StartupSequence, SelfRepairRunsOnlyForAFailureAndWhenItIsSwitchedOn)
{
    // The repair asks for the modules and the skin as their descriptions
    // name them: version, build and category, not just an id.
    const updater::InstalledModule mail{
        QStringLiteral("ext.mail"), QStringLiteral("2.1"), QStringLiteral("7"), QStringLiteral("share")};
    const updater::InstalledSkin skin{QStringLiteral("1.0"), QStringLiteral("3")};
    const struct {
        QList<updater::InstalledModule> failedModules;
        std::optional<updater::InstalledSkin> failedSkin;
        bool enabled;
        QString repair; // empty: none
    } cases[] = {
        {{}, std::nullopt, true, QString()},
        {{mail}, std::nullopt, true, QStringLiteral("updater.selfRepair(ext.mail 2.1 (7) share;skin=none)")},
        {{}, skin, true, QStringLiteral("updater.selfRepair(;skin=1.0 (3))")},
        {{mail}, skin, false, QString()},
    };
    for (const auto& c : cases) {
        // Called first in the loop, so it also clears up after a row that ended early; before the
        // first row it finds nothing to do.
        stop();
        Script script;
        script.failedModules = c.failedModules;
        script.failedSkin = c.failedSkin;
        ScanApplication& app = start({}, script);
        // Set between start and initialize, so that the value is in place before the start-up
        // steps read it.
        pb_utilities::ConfigUi().set(configUi::enableSelfRepairing, c.enabled);
        ASSERT_TRUE(app.initialize());
        const QStringList repairs = journal.filter(QStringLiteral("selfRepair"));
        SCOPED_TRACE(c.repair.toStdString());
        if (c.repair.isEmpty()) {
            EXPECT_TRUE(repairs.isEmpty());
            // Without a repair the modules are loaded once; a second parseModules would mean a
            // reload that nothing asked for.
            EXPECT_EQ(journal.count(QStringLiteral("host.parseModules")), 1);
        } else {
            EXPECT_EQ(repairs, QStringList{c.repair});
            // Repaired modules are loaded again, after the repair.
            const int repair = journal.indexOf(c.repair);
            // The two entries right after the repair must be the unload and the new load, in that
            // order and with nothing in between.
            EXPECT_EQ(journal.mid(repair + 1, 2),
                (QStringList{QStringLiteral("host.unloadAll"), QStringLiteral("host.parseModules")}));
        }
        app.finish();
    }
}

// Names are matched with regard to case: "english" is not the offered "English", so that row ends
// up empty and falls back to "English", which is written. In the last row nothing is offered, so
// no language is preloaded ("ocr.setLanguages()") while the setting keeps "German".
TEST_F(StartupSequence, OcrLanguagesTheLibraryDoesNotOfferAreDroppedFromTheSetting)
{
    const struct {
        QString configured;
        QStringList supported;
        QString preloaded;
        QString stored; // what the setting holds afterwards
        bool written;
    } cases[] = {
        {QStringLiteral("English,Klingon"), {QStringLiteral("English"), QStringLiteral("German")},
            QStringLiteral("English"), QStringLiteral("English"), true},
        {QStringLiteral("German,English"), {QStringLiteral("English"), QStringLiteral("German")},
            QStringLiteral("German,English"), QStringLiteral("German,English"), false},
        // Nothing left: the library's English rather than no language at all.
        {QStringLiteral("english"), {QStringLiteral("English")}, QStringLiteral("English"),
            QStringLiteral("English"), true},
        // No OCR library installed: the user's choice is kept for when one is.
        {QStringLiteral("German"), {}, QString(), QStringLiteral("German"), false},
    };
    for (const auto& c : cases) {
        stop();
        Script script;
        script.supportedOcrLanguages = c.supported;
        ScanApplication& app = start({}, script);
        pb_utilities::ConfigUi settings;
        settings.set(configUi::ocrLanguages, c.configured);
        // Taken after the row's own write, so that a row which must not be written can be compared
        // with exactly what was stored, not just with the same list of languages.
        const QVariant before = settings.get(configUi::ocrLanguages, false);
        ASSERT_TRUE(app.initialize());
        SCOPED_TRACE(c.configured.toStdString());
        EXPECT_TRUE(journal.contains(QStringLiteral("ocr.setLanguages(%1)").arg(c.preloaded)));
        EXPECT_EQ(pb_utilities::ConfigUi().ocrLanguages().join(QLatin1Char(',')), c.stored);
        if (!c.written) {
            EXPECT_EQ(pb_utilities::ConfigUi().get(configUi::ocrLanguages, false), before);
        }
        app.finish();
    }
}

// The fake never calls back, so this covers the asking alone: start-up completes and the window
// has not been told anything about OCR yet.
TEST_F(StartupSequence, AnOcrLibraryStillStartingTellsTheWindowLater)
{
    Script script;
    script.ocrInitialized = false;
    ScanApplication& app = start({}, script);
    ASSERT_TRUE(app.initialize());
    EXPECT_TRUE(journal.contains(QStringLiteral("ocr.onInitialized")));
    EXPECT_TRUE(journal.filter(QStringLiteral("window.ocrInitialized")).isEmpty());
}

TEST_F(StartupSequence, AFailedPowerRegistrationDoesNotStopTheStart)
{
    Script script;
    script.powerRegisters = false;
    // The skin package is there for its install step, which comes right after the power
    // registration and so proves that the start went on.
    ScanApplication& app = start({package(QStringLiteral("Night.xskn"))}, script);
    EXPECT_TRUE(app.initialize());
    EXPECT_EQ(journal.filter(QStringLiteral("window.installXskn")).size(), 1)
        << "the step after it did not run";
    journal.clear();
    app.finish();
    // A registration that failed must not be undone.
    EXPECT_FALSE(journal.contains(QStringLiteral("power.unregister")));
}

// The refused rows are near misses: a path with no file behind it, an existing package named
// without its folder, the right word in the wrong case, and a file that is no package.
TEST_F(StartupSequence, MessagesOfALaterStartShowTheWindowOrReachThePackageServiceOrAreRefused)
{
    ScanApplication& app = start({QStringLiteral("/tray")});
    ASSERT_TRUE(app.initialize());
    const QString xpak = package(QStringLiteral("Share.xpak"));
    journal.clear();

    const struct {
        QString message;
        QString call; // empty: refused
    } cases[] = {
        {QStringLiteral("show"), QStringLiteral("window.showAndActivate")},
        {xpak, QStringLiteral("packages.received(%1)").arg(xpak)},
        {xpak + QStringLiteral(".missing.xpak"), QString()},
        {QStringLiteral("Share.xpak"), QString()},
        {QStringLiteral("SHOW"), QString()},
        {QStringLiteral("/etc/passwd"), QString()},
    };
    for (const auto& c : cases) {
        journal.clear();
        app.handleInstanceMessage(c.message);
        const QStringList made = calls();
        SCOPED_TRACE(c.message.toStdString());
        if (c.call.isEmpty()) {
            EXPECT_TRUE(made.isEmpty()) << made.join(QLatin1Char(';')).toStdString();
            EXPECT_TRUE(m_log->contains("Refused a message of a later start"));
        } else {
            // Only the first call is compared, since showing the window also journals
            // "window.shown". value(0) gives an empty string when nothing was called, so the row
            // fails without reading past the end.
            EXPECT_EQ(made.value(0), c.call);
        }
    }
}

TEST_F(StartupSequence, AFileOpenedFromTheDesktopIsInstalledOnlyWhenTheCommandLineNamedNoPackage)
{
    const QString named = package(QStringLiteral("A.xpak"));
    const QString opened = package(QStringLiteral("B.xpak"));
    const struct {
        QStringList arguments;
        QString installed;
    } cases[] = {
        {{}, opened},
        {{named}, named},
    };
    for (const auto& c : cases) {
        stop();
        ScanApplication& app = start(c.arguments);
        QFileOpenEvent first(opened);
        QFileOpenEvent second(named + QStringLiteral("-later.xpak"));
        // Both events arrive before initialize, so the application has to remember the first path
        // until the install step. In the first row that is B.xpak; in the second, A.xpak from the
        // command line takes its place.
        QCoreApplication::sendEvent(&app, &first);
        QCoreApplication::sendEvent(&app, &second); // a second open is ignored
        ASSERT_TRUE(app.initialize());
        EXPECT_EQ(journal.filter(QStringLiteral("packages.install")),
            QStringList{QStringLiteral("packages.install(%1)").arg(c.installed)});
        app.finish();
    }
}

TEST_F(StartupSequence, WithUsageLoggingOnActivationAndDeactivationAreRecorded)
{
    ScanApplication& app = start({QStringLiteral("/tray")});
    // Switched on before initialize, so that start-up finds usage logging enabled.
    pb_utilities::ConfigUi().set(configUi::betaUtilizationLogging, true);
    ASSERT_TRUE(app.initialize());
    testsupport::RecordedLogger usage("Utilization.Application");
    QEvent activate(QEvent::ApplicationActivate);
    QEvent deactivate(QEvent::ApplicationDeactivate);
    QCoreApplication::sendEvent(&app, &activate);
    QCoreApplication::sendEvent(&app, &deactivate);
    // Turned off before the check, whatever its outcome, because this is a static switch that
    // tests run later in the same process would share.
    Logging::Secret::setMeasurementEnabled(false);
    EXPECT_EQ(usage.infos(), (std::vector<std::string>{"Activate ", "Deactivate "}));
}
