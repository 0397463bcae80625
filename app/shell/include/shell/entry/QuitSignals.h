#pragma once

#include <QObject>

class QSocketNotifier;

namespace shell {

// Turns SIGTERM, SIGINT and SIGHUP (the session ending, a terminal closed,
// "kill") into a clean quit of the event loop: the program tears down in
// order and ends with exit code 0, as after the Quit command. The signal
// handler only writes one byte into a pipe; the quit runs on the main
// thread. One per process; the previous handlers come back on destruction.
class QuitSignals : public QObject {
    Q_OBJECT
public:
    explicit QuitSignals(QObject* parent = nullptr);
    ~QuitSignals() override;

    bool isInstalled() const { return m_notifier != nullptr; }
    // A signal that came during the start-up, while no event loop but a
    // nested one ran: quitting then ends only that loop, so the caller must
    // not enter the main loop afterwards.
    bool quitRequested() const { return m_quitRequested; }

private:
    void onSignal();

    QSocketNotifier* m_notifier = nullptr;
    bool m_quitRequested = false;
};

} // namespace shell
