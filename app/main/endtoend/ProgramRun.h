#pragma once

#include "scans/viewer/ScanViewer.h"

#include <QApplication>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QToolButton;
class QAction;
class ScanApplication;

namespace recordsession {
class SimulatedScanner;
}
namespace scannersim {
struct SimulatorConfig;
}
namespace shell {
class MainWindow;
}
namespace testsupport {
class PrivateBus;
}

// The program as a user meets it, in this process: started through its own
// start-up parts, with the scanner simulator paired in a mocked BlueZ on a
// private system bus, and driven through its windows by mouse and keyboard
// input. Shared by the end-to-end test and the benchmark of repeated scans.
namespace endtoend {

// Lets the event loop run until `done` holds; false when `limit` passed
// first (a safety net, never a measure).
bool pump(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(60));

template <typename Widget> Widget* shownTopLevel()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<Widget*>(widget); found && found->isVisible())
            return found;
    return nullptr;
}

// The tool button of the main window's toolbar that stands for the action.
QToolButton* toolButtonOf(shell::MainWindow& window, QAction* action);

// While it lives, every program run of this process runs on this one
// private system bus. Qt connects a process to the system bus at its first
// use and keeps that connection for the process's life, so a later run on
// a bus of its own would leave the program asking the first run's ended
// bus (no adapter, no scanner: never ready). Each run starts the services'
// mocks on it afresh and stops them at its end. Make it before the
// throw-away user: the bus's folder is then none of the files a run leaves
// in its temporary folder.
class SharedSystemBus {
public:
    SharedSystemBus();
    ~SharedSystemBus();
    SharedSystemBus(const SharedSystemBus&) = delete;
    SharedSystemBus& operator=(const SharedSystemBus&) = delete;

    // The bus of the one that lives; null while none does.
    static testsupport::PrivateBus* current();

private:
    std::unique_ptr<testsupport::PrivateBus> m_bus;
};

class ProgramRun {
public:
    // Makes the simulator and, without a shared system bus, a private bus
    // of its own (the program is not started);
    // `adjustScanner` changes the simulator's settings first (its page, say).
    explicit ProgramRun(const std::function<void(scannersim::SimulatorConfig&)>& adjustScanner = {});
    // Ends the program if it still runs, before the bus and the simulator.
    ~ProgramRun();
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    // What this machine lacks for a run; empty when nothing.
    static QString missingTools();
    // Why the program cannot run here (a missing tool, no X server); empty
    // when it can: the tests that drive it skip with this reason.
    static std::string whyItCannotRun();

    // Starts the program; empty on success, otherwise what went wrong. A
    // later start of the program reaches it under `key` (the program's own
    // key, when the test holds the single-instance lock).
    std::string start(const QString& key = QStringLiteral("ProgramEndToEndKey"));
    // Ends the program as it would end (after a failed step).
    void finish();
    // Quits as the user does, from the File menu, in the event loop: the
    // program's exit code, 99 when no quit came.
    int quit();

    shell::MainWindow* window() const { return m_window; }
    recordsession::SimulatedScanner& scanner() const { return *m_scanner; }

    // The notification strip's text while it shows, otherwise empty.
    QString stripText() const;
    // Waits until the strip shows the ready instruction and the device is
    // ready to scan; `shown` collects the strip's texts on the way.
    bool waitUntilReady(QStringList* shown = nullptr);

    // A press of the scanner's button, held until the program has seen it
    // (`seen` holds); false when it never did.
    bool pressScanButton(const std::function<bool()>& seen);
    // The scan viewer while it shows this mode, otherwise null.
    Ui::ScanViewer* viewerShowing(Ui::EMode mode) const;
    // Clicks the OK button of edit mode's panel; true once the viewer has
    // closed and the main window's preview shows the scan.
    bool acceptEdit(Ui::ScanViewer* editing);
    // Starts a scan with the scanner's button from a ready device: the live
    // view once it shows on screen with the video running, otherwise null.
    Ui::ScanViewer* startScan();
    // Ends the running scan with the button: the viewer once it shows edit
    // mode on screen, otherwise null.
    Ui::ScanViewer* stopScan();
    // The viewer once it shows edit mode on screen (the scan ended), null
    // when it never did.
    Ui::ScanViewer* waitForEditMode();
    // One page scanned with the scanner's button (started, 30 frames sent,
    // stopped) and accepted in edit mode, from a ready device; empty on
    // success, otherwise the step that failed.
    std::string scanOnePage();

private:
    std::unique_ptr<recordsession::SimulatedScanner> m_scanner;
    std::unique_ptr<testsupport::PrivateBus> m_ownBus;
    testsupport::PrivateBus* m_bus = nullptr;
    std::string m_program = "quillpad";
    int m_argc = 1;
    std::vector<char*> m_argv;
    std::unique_ptr<ScanApplication> m_app;
    shell::MainWindow* m_window = nullptr;
};

} // namespace endtoend
