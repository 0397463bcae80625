#pragma once

#include "shell/controller/ControllerViews.h"

#include "core/kit/CallbackListenerQuillpad.h"

#include <QObject>
#include <QString>
#include <QSystemTrayIcon>

#include <boost/logic/tribool.hpp>

#include <atomic>
#include <functional>
#include <memory>

class ScanManager;
namespace velmor {
class Quillpad;
}

namespace shell {

class ScanRecordings;

// Starting and stopping scans: from the scanner's button, the live view's
// requests and the engine's reports of a scan's course, and whether the next
// scan may start (not while the last one's result is still open). Main
// thread, but for `engineRunning`.
class ScanControl : public QObject {
    Q_OBJECT
public:
    struct Parts {
        velmor::Quillpad& engine;
        // The controller's viewer, null while there is none.
        const std::unique_ptr<Viewer>& viewer;
        // May be null.
        FileOutput* fileOutput = nullptr;
        ScanManager& store;
        ScanRecordings& recordings;
        // The skin's product name, for messages.
        std::function<QString()> title;
    };

    explicit ScanControl(Parts parts, QObject* parent = nullptr);

    // The scanner's button: stops a running scan, else starts one if allowed.
    void buttonPressed();
    void start();
    void stop();
    // The live view asks for the scan to end: once, half a second later,
    // until the next scan starts.
    void tryToClose();
    // An engine report of the scan's course that the live view shows.
    void engineNotification(velmor::ENotif notification);
    // The engine reports a running scan; from any thread.
    void engineRunning() { m_runningReported.store(true); }
    // The screens changed: a running scan stops, the viewer follows.
    void displayChanged();

    void allow() { m_allowed = true; }
    void forbid() { m_allowed = false; }
    // Known to be forbidden (a scan started and its result is not handled yet).
    bool forbidden() const { return bool(!m_allowed); }
    bool isReady() const;

signals:
    void showTrayMessage(const QString& title, const QString& message, QSystemTrayIcon::MessageIcon icon);
    void showMessage(const QString& message);

private:
    Parts m_parts;
    boost::logic::tribool m_allowed = boost::logic::indeterminate;
    bool m_closePending = false;
    // Set by the engine's report that a scan runs, so that a start request
    // it ignored can be told apart.
    std::atomic<bool> m_runningReported{false};
};

} // namespace shell
