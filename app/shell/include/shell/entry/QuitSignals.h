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

private:
    void onSignal();

    QSocketNotifier* m_notifier = nullptr;
};

} // namespace shell
