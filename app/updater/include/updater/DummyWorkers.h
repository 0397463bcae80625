#pragma once

#include "updater/WorkerInterfaces.h"

#include <QTimer>

namespace updater {

// Simulated workers with fixed data and timers, for tests and diagnostics:
// the updater core starts with them, and the front replaces them before the
// state machine runs. They never touch the network.

// Mode 1 offers one made-up component, 2 answers no new update, 3 fails,
// any other value never answers; mode 0 cycles 2, 3, 1, 2, … Each check
// blocks the requester's thread for `delayMs` (nine seconds by default).
class DummyRequester : public AbstractRequester {
    Q_OBJECT
public:
    explicit DummyRequester(int mode, QObject* parent = nullptr);

    static ComponentInfo offeredComponent();
    void setDelay(int delayMs) { m_delayMs = delayMs; }

public slots:
    void checkForUpdate(const updater::UpdateInfo& info, bool fakeUpdate) override;

private:
    int m_mode;
    bool m_cycle;
    int m_delayMs = 9000;
};

// Counts 2 … 100 per cent in 50 steps of `interval` (200 ms by default),
// then hands the record back unchanged. The step count is shared by all
// simulated downloaders and survives a cancel.
class DummyDownloader : public AbstractDownloader {
    Q_OBJECT
public:
    DummyDownloader();

    static int s_step;
    void setInterval(int ms) { m_intervalMs = ms; }

public slots:
    void startDownloads(const updater::UpdateInfo& info) override;
    void cancelDownloads() override;
    void pauseDownloads() override;
    void resumeDownloads() override;

signals:
    void stopTimer();

private slots:
    void nextStep();

private:
    QTimer* m_timer = nullptr;
    UpdateInfo m_updateInfo;
    int m_progress = 0;
    int m_intervalMs = 200;
};

// Counts 2 … 100 per cent in 50 steps, then removes "./CompleteUpdate.xml"
// of the working folder and reports the installation finished.
class DummyInstaller : public AbstractInstaller {
    Q_OBJECT
public:
    DummyInstaller();

    static int s_step;
    void setInterval(int ms) { m_intervalMs = ms; }
    void moveToThread(QThread* thread) override;

public slots:
    void startInstallation(const updater::UpdateInfo& info) override;

signals:
    void stopTimer();

private slots:
    void nextStep();

private:
    QTimer* m_timer = nullptr;
    UpdateInfo m_updateInfo;
    int m_intervalMs = 200;
};

} // namespace updater
