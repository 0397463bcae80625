#pragma once

#include "ProgramRun.h"

#include "shell/instance/SingleApplicationMonkey.h"

#include "logbook/Paths.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

class PluginManagerUi;
namespace dialogs {
class DialogSettings;
}
namespace shell {
class MainWindow;
}

// The steps the end-to-end tests share: the program's single-instance lock,
// the extensions installed as a user installs them, and the fixture that
// starts the program and saves and changes settings through its dialogs.
namespace endtoend {

// Takes the single-instance lock under `key` for this process, as the
// program's own start takes it, so that a later start of the program finds
// this process; null when another process holds it.
std::unique_ptr<SingleApplicationMonkey> holdProgramLock(const QString& key);

// Copies the module folder the build lays out under `name` into the
// extensions folder of `scope` (of this run's user or all users), with the
// application's names and paths set as the program sets them; the copy's
// folder, empty when a file could not be copied.
QString installBuiltModule(const QString& name, pb_utilities::Paths::EScope scope);

// The program's own key: a later start of the real program finds this
// process through it.
inline const QString kProgramKey = QStringLiteral("10465E14-101F-39D8-D4EB-83025BD61E1A");

// Opens the program's settings dialog from the Options menu, lets `fill`
// change it (the dialog runs its own loop meanwhile) and saves with OK;
// fails when the dialog did not show or stays open.
void changeSettings(shell::MainWindow& window, const std::function<void(dialogs::DialogSettings&)>& fill);

// Opens the extension manager from the Options menu, lets `user` use it and
// closes it with its close button; fails when it did not show or stays open.
void useExtensionManager(shell::MainWindow& window, const std::function<void(PluginManagerUi*)>& user);

// The output of a command-line tool run on the test's files (120 s at
// most); `exitCode` gets its exit code, -1 when it did not end normally.
QString runTool(const QString& program, const QStringList& arguments, int* exitCode = nullptr);

// The ground of a test that runs the program: skipped where the program
// cannot run, the single-instance lock held under the program's key, and the
// program's run made (not started).
class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const std::string why = ProgramRun::whyItCannotRun(); !why.empty())
            GTEST_SKIP() << why;
        m_guard = holdProgramLock(kProgramKey);
        ASSERT_NE(m_guard, nullptr) << "another process holds the program's lock";
    }
    // After a failed step the program ends as it would, before the bus and
    // the simulator it talks to.
    void TearDown() override { m_run.reset(); }
    // Whether this SetUp went through: a derived one goes on only then.
    bool setUpDone() const { return !IsSkipped() && !HasFatalFailure(); }

    // Starts the program under its own key; m_window is its main window.
    void start();
    // Starts it and waits until the device is ready to scan.
    void startReady();
    // Saves through the save dialog of the toolbar's Save button, the path
    // typed into the file dialog; the dialog's file types go to `offered`.
    void saveThroughTheDialog(const QString& path, QStringList* offered = nullptr);

    std::unique_ptr<SingleApplicationMonkey> m_guard;
    std::unique_ptr<ProgramRun> m_run = std::make_unique<ProgramRun>();
    shell::MainWindow* m_window = nullptr;
};

} // namespace endtoend
