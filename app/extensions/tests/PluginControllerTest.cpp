// The controller over the fixture libraries: what reaches the extension (its
// own journal tells), what the controller reports, and its threaded runs.

#include "extensions/PluginController.h"
#include "extensions/PluginMetaInfo.h"

#include "support/ExtensionFolders.h"
#include "testsupport/Eventually.h"

#include "hubline/PluginAbstract.h"
#include "testsupport/RecordingAppender.h"
#include "veneer/ConfigKeys.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QWidget>

#include <memory>

namespace {

// The fixtures return their journal as the tooltip text, one line per entry. There has to be a
// loaded instance: after a failed enable or a disable the pointer is null.
QStringList journal(PluginController& controller)
{
    return controller.getPluginInstance()->getToolTipText().split(QLatin1Char('\n'));
}

class PluginControllerTest : public ::testing::Test {
protected:
    // Writes the module's folder below the user's modules and builds the controller from its
    // description, as discovery would. The caller owns the controller, and the result is null when
    // the factory gives none.
    std::unique_ptr<PluginController> controllerOf(const ModuleDescription& d, const QString& library)
    {
        const QString folder = ExtensionFolders::addModule(m_folders.user, d.id, d, library);
        return std::unique_ptr<PluginController>(
            PluginController::factory(QFileInfo(QDir(folder).filePath(QStringLiteral("description.xml")))));
    }

    // Belongs to the fixture object, so the folders outlive the controllers that the test bodies
    // hold.
    ExtensionFolders m_folders;
};

// The threaded counterpart of a default ModuleDescription, which describes Notes.
ModuleDescription worker()
{
    ModuleDescription d;
    d.id = d.title = QStringLiteral("Worker");
    d.dll = QStringLiteral("fixture_worker");
    return d;
}

} // namespace

TEST_F(PluginControllerTest, EnablingHandsOverTheTenAttributesInOrderAfterOnEnable)
{
    pb_utilities::ConfigUi settings;
    // Longer than the extension may see: of these 50 characters exactly 40 are expected in
    // MOUSE_ID below.
    settings.set(configUi::mouseID, QString(50, QLatin1Char('m')));
    settings.set(configUi::language, QStringLiteral("de_DE"));
    settings.set(configUi::alwaysOnTop, false);
    settings.set(configUi::dragAndDropAndPasteImageSize, 3);
    auto controller = controllerOf(ModuleDescription(), QStringLiteral(QP_FIXTURE_NOTES));
    ASSERT_TRUE(controller);
    ASSERT_TRUE(controller->enable());
    // isEnabled() is a number, not a flag: these tests see 0 after a failed enable, 1 while
    // enabled and 2 after disable(false).
    EXPECT_EQ(controller->getMetaInfo()->isEnabled(), 1);
    const auto& paths = ExtensionFolders::paths();
    const QStringList expected = {
        QStringLiteral("create Notes Notes"),
        QStringLiteral("onEnable"),
        QStringLiteral("string PLUGIN_DLL_PATH=") + controller->getPath(),
        QStringLiteral("string DLL_PATH=") + paths.dynamicLibrariesDir(),
        QStringLiteral("string FRAMEWORKS_PATH=") + paths.frameworksDir(),
        QStringLiteral("string QT_PLUGINS_PATH=") + paths.qtPluginsDir(),
        QStringLiteral("string LOG_PATH=") + paths.logDir(),
        QStringLiteral("string LANGUAGE=de_DE"),
        QStringLiteral("int PASTE_SIZE=3"),
        QStringLiteral("int STAY_ALWAYS_ON_TOP=0"),
        QStringLiteral("string MOUSE_ID=") + QString(40, QLatin1Char('m')),
        QStringLiteral("string PLUGIN_VERSION=1.0"),
    };
    // Comparing whole lists checks the order as well, and that nothing else was called on the
    // extension.
    EXPECT_EQ(journal(*controller), expected);
    // The settings are shared with the other tests, so the changed values are put back.
    settings.set(configUi::mouseID, QStringLiteral("none"));
    settings.set(configUi::language, QStringLiteral("en_US"));
    settings.set(configUi::alwaysOnTop, true);
    settings.set(configUi::dragAndDropAndPasteImageSize, 0);
}

// The controller puts the module's title and " - " in front of a message, so "Saved" becomes
// "Notes - Saved", and hands on the link flag. Notes is not threaded, so everything has happened
// by the time execute returns and no waiting is needed.
TEST_F(PluginControllerTest, MessagesAreRelayedWithTheTitleAndExecutionIsReported)
{
    auto controller = controllerOf(ModuleDescription(), QStringLiteral(QP_FIXTURE_NOTES));
    ASSERT_TRUE(controller->enable());
    QSignalSpy messages(controller.get(), &PluginController::signalShowMsg);
    QSignalSpy started(controller.get(), &PluginController::signalExecute);
    QSignalSpy ended(controller.get(), &PluginController::signalExecuted);
    controller->execute(QImage(40, 30, QImage::Format_RGB32));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0][0].toString(), QStringLiteral("Notes - Saved"));
    EXPECT_FALSE(messages[0][1].toBool());
    ASSERT_EQ(started.size(), 1);
    EXPECT_EQ(started[0][0].toString(), QStringLiteral("Notes"));
    EXPECT_EQ(ended.size(), 1);
    EXPECT_TRUE(journal(*controller).contains(QStringLiteral("execute 40x30")));

    // A link flag passes unchanged.
    emit static_cast<PluginNotThreaded*>(controller->getPluginInstance())
        ->signalShowMsg(QStringLiteral("Open"), true);
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[1][0].toString(), QStringLiteral("Notes - Open"));
    EXPECT_TRUE(messages[1][1].toBool());
}

// Follows one run from start to abort. While it lasts, a second execute is dropped and disable is
// refused; once it has ended, the same controller can be disabled.
TEST_F(PluginControllerTest, ThreadedExtensionRunsOnItsThreadDropsASecondRequestAndEndsOnAbort)
{
    // Set up before the run so that the lines PluginThread logs at its start and end are both
    // recorded.
    testsupport::RecordedLogger log("Ui.Demo");
    auto controller = controllerOf(worker(), QStringLiteral(QP_FIXTURE_WORKER));
    ASSERT_TRUE(controller->enable());
    EXPECT_TRUE(controller->isExecutionThreaded());
    QSignalSpy started(controller.get(), &PluginController::signalExecute);
    QSignalSpy ended(controller.get(), &PluginController::signalExecuted);
    QSignalSpy messages(controller.get(), &PluginController::signalShowMsg);

    QImage image(20, 10, QImage::Format_RGB32);
    image.fill(Qt::red);
    // Worker stays busy with an image of this size until it is aborted, which keeps the checks
    // below from racing against the end of the run. A 1 by 1 image returns by itself.
    controller->execute(image);
    image.fill(Qt::blue); // the thread keeps what it was given
    ASSERT_TRUE(controller->isExecuting());
    // isExecuting() is already true before the extension has got the image, so the journal is
    // polled to be sure that the run is really inside execute.
    ASSERT_TRUE(testsupport::eventually(
        [&] { return journal(*controller).contains(QStringLiteral("execute 20x10")); }));
    controller->execute(image); // still running: dropped without a signal
    EXPECT_EQ(started.size(), 1);
    EXPECT_FALSE(controller->disable(true)); // refused while it runs
    EXPECT_EQ(controller->getMetaInfo()->isEnabled(), 1);

    controller->abort();
    // abort() only asks the extension to stop. The end is reported later, so it has to be waited
    // for.
    ASSERT_TRUE(testsupport::eventually([&] { return ended.size() == 1; }));
    EXPECT_FALSE(controller->isExecuting());
    // One entry proves that the dropped request was not kept back and run after the first.
    EXPECT_EQ(journal(*controller).count(QStringLiteral("execute 20x10")), 1);
    ASSERT_EQ(messages.size(), 1); // from the extension thread, queued
    EXPECT_EQ(messages[0][0].toString(), QStringLiteral("Worker - Saved"));
    EXPECT_EQ(log.count("PluginThread execute start"), 1);
    EXPECT_EQ(log.count("PluginThread execute end"), 1);

    EXPECT_TRUE(controller->disable(false));
    EXPECT_EQ(controller->getMetaInfo()->isEnabled(), 2);
    EXPECT_EQ(controller->getPluginInstance(), nullptr);
}

TEST_F(PluginControllerTest, AThreadStillRunningIsAbortedAndAwaitedWhenTheControllerGoes)
{
    auto controller = controllerOf(worker(), QStringLiteral(QP_FIXTURE_WORKER));
    ASSERT_TRUE(controller->enable());
    // This size keeps Worker running until an abort, so the thread is certainly alive when the
    // controller is destroyed.
    controller->execute(QImage(20, 10, QImage::Format_RGB32));
    ASSERT_TRUE(controller->isExecuting());
    controller.reset(); // would hang or crash if the thread were not stopped first
    SUCCEED();
}

// Goes through the ways in which enabling ends without an instance: a library without the create
// function, a missing library, a library name that leaves the folder, and a module of the OCR
// category. Only the last counts as success.
TEST_F(PluginControllerTest, FailuresLeaveTheModuleDisabledWithTheirLogLines)
{
    testsupport::RecordedLogger log("Ui.Demo");
    ModuleDescription broken;
    broken.id = QStringLiteral("Broken");
    broken.dll = QStringLiteral("fixture_broken");
    auto noCreate = controllerOf(broken, QStringLiteral(QP_FIXTURE_BROKEN));
    // This library does load; it fails at the lookup of the create function. With no instance
    // there is nothing to disable either, so disable returns false.
    EXPECT_FALSE(noCreate->enable());
    EXPECT_EQ(log.count("createPluginInstance symbol not found"), 1);
    EXPECT_EQ(noCreate->getMetaInfo()->isEnabled(), 0);
    EXPECT_FALSE(noCreate->disable(true));

    ModuleDescription missing;
    missing.id = QStringLiteral("Missing");
    missing.dll = QStringLiteral("not_there");
    auto noLibrary = controllerOf(missing, QString());
    EXPECT_FALSE(noLibrary->enable());
    const std::vector<testsupport::RecordedLogger::Event> events = log.events();
    EXPECT_TRUE(events.size() >= 3);
    // rfind with position 0 tests for a prefix, because the rest of the message depends on the
    // path and the system's error text.
    EXPECT_TRUE(std::any_of(events.begin(), events.end(), [](const testsupport::RecordedLogger::Event& e) {
        return e.level == log4cplus::WARN_LOG_LEVEL && e.message.rfind("cannot load library: ", 0) == 0;
    }));

    // A description that names a library outside its folder loads nothing.
    ModuleDescription escaping;
    escaping.id = QStringLiteral("Escaping");
    // The slash makes moduleLibraryFileName return an empty name, so no path to the neighbouring
    // folder is ever built.
    escaping.dll = QStringLiteral("../Notes/libfixture_notes");
    // The folder the name points to does exist, so a missing folder cannot be the reason for the
    // refusal.
    ExtensionFolders::addModule(m_folders.user, QStringLiteral("Notes"), ModuleDescription());
    auto outside = controllerOf(escaping, QString());
    EXPECT_FALSE(outside->enable());

    // OCR modules are never loaded; enabling them succeeds at once.
    ModuleDescription ocr;
    ocr.id = QStringLiteral("OcrEngine");
    ocr.category = QStringLiteral("ocr");
    auto engine = controllerOf(ocr, QString());
    EXPECT_TRUE(engine->enable());
    EXPECT_EQ(engine->getPluginInstance(), nullptr);
    // Nothing was loaded, so disabling reports false although enabling reported true.
    EXPECT_FALSE(engine->disable(true));

    // A description that cannot be read yields no controller at all, not one in a failed state.
    EXPECT_EQ(PluginController::factory(QFileInfo(QStringLiteral("/nonexistent/description.xml"))), nullptr);
}

// The parent is handed over when the instance is created. Setting another one on an enabled
// controller leaves the instance with the first.
TEST_F(PluginControllerTest, TheExecutionThreadIsNamedAfterTheTitleAndTheUiParentReachesOnlyANewInstance)
{
    auto controller = controllerOf(worker(), QStringLiteral(QP_FIXTURE_WORKER));
    QWidget window;
    controller->setUiParent(&window);
    ASSERT_TRUE(controller->enable());
    // The cast is valid only because Worker is of the threaded kind.
    EXPECT_EQ(static_cast<PluginThreaded*>(controller->getPluginInstance())->uiParent(), &window);
    QWidget other;
    controller->setUiParent(&other);
    EXPECT_EQ(static_cast<PluginThreaded*>(controller->getPluginInstance())->uiParent(), &window);

    testsupport::RecordedLogger log("Ui.Demo");
    QSignalSpy ended(controller.get(), &PluginController::signalExecuted);
    controller->execute(QImage(1, 1, QImage::Format_RGB32)); // returns at once
    ASSERT_TRUE(testsupport::eventually([&] { return ended.size() == 1; }));
    // The extension writes down the name of the thread it runs on, which ends in the module's
    // title.
    EXPECT_TRUE(journal(*controller).contains(QStringLiteral("thread velmor::Plugin::Worker")));
    EXPECT_EQ(log.count("PluginThread execute start"), 1);
    EXPECT_EQ(log.count("PluginThread execute end"), 1);
}

// Run under the address sanitizer (build with -DQP_SANITIZE=address), the
// leak check at the end of the run covers every load and unload here.
TEST_F(PluginControllerTest, AHundredLoadsAndUnloadsOfBothKindsLeaveEveryInstanceFresh)
{
    // Both controllers are kept for all rounds, so each has to load its library again after
    // unloading it.
    auto notes = controllerOf(ModuleDescription(), QStringLiteral(QP_FIXTURE_NOTES));
    auto threaded = controllerOf(worker(), QStringLiteral(QP_FIXTURE_WORKER));
    for (int i = 0; i < 100; ++i) {
        for (PluginController* controller : {notes.get(), threaded.get()}) {
            ASSERT_TRUE(controller->enable()) << i;
            // On Linux this file lists what is mapped into the process. The library's path has to
            // appear after enable and be gone after disable; a reference left behind would keep it
            // mapped.
            EXPECT_TRUE(readFile(QStringLiteral("/proc/self/maps"))
                            .contains(QFile::encodeName(controller->getPath())));
            // A new spy for each round starts at zero, so waiting for one signal cannot be
            // satisfied by an earlier round.
            QSignalSpy ended(controller, &PluginController::signalExecuted);
            controller->execute(QImage(1, 1, QImage::Format_RGB32));
            ASSERT_TRUE(testsupport::eventually([&] { return ended.size() == 1; })) << i;
            // A fresh instance starts with an empty journal. If the old one survived, the second
            // round would count two.
            EXPECT_EQ(journal(*controller).count(QStringLiteral("onEnable")), 1) << i;
            // Even rounds pass true and odd rounds false, so both forms of disable have to unload
            // the library.
            ASSERT_TRUE(controller->disable(i % 2 == 0)) << i;
            EXPECT_EQ(controller->getPluginInstance(), nullptr);
            // Really unloaded: the library is no longer mapped.
            EXPECT_FALSE(readFile(QStringLiteral("/proc/self/maps"))
                             .contains(QFile::encodeName(controller->getPath())))
                << i;
        }
    }
}
