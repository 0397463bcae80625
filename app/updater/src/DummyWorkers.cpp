/*
 * Simulates the three updater workers without network or installation: the requester gives a
 * scripted answer after a delay, while the downloader and the installer count 50 timer ticks and
 * report them as percentages. A start slot stores the update info and sets up a timer, whose ticks
 * drive nextStep() until it stops the timer and emits the finishing signal. The step counters are
 * static, so they belong to the class and not to one worker or run. The start slots must run on
 * the worker's own thread, because the timer is created there as its child.
 */
#include "updater/DummyWorkers.h"

#include <QDebug>
#include <QFile>
#include <QThread>

#include <iostream>

namespace updater {

namespace {

// Drops the timer of an earlier start and ticks a new one on the worker's
// thread; the worker's stopTimer() stops it.
template <typename Worker>
void restartStepTimer(Worker* worker, QTimer*& timer, int intervalMs, void (Worker::*step)())
{
    if (timer) {
        // Deletion waits for the event loop, so the old timer is silenced first; otherwise two
        // timers could drive the same counter.
        timer->stop();
        timer->disconnect();
        timer->deleteLater();
    }
    // The worker's child: it goes with the worker at the core's end.
    timer = new QTimer(worker);
    QObject::connect(timer, &QTimer::timeout, worker, step);
    // Worker and timer share a thread, so emitting stopTimer() stops the timer before the emit
    // returns.
    QObject::connect(worker, &Worker::stopTimer, timer, &QTimer::stop);
    timer->start(intervalMs);
}

} // namespace

// Mode 0 cycles through the answers, starting with 2: no update, then an error, then an update,
// then no update again.
DummyRequester::DummyRequester(int mode, QObject* parent)
    : AbstractRequester(parent)
    , m_mode(mode == 0 ? 2 : mode)
    , m_cycle(mode == 0)
{
}

ComponentInfo DummyRequester::offeredComponent()
{
    ComponentInfo component;
    component.setName(QStringLiteral("Dummy Component"));
    component.setVersion(QStringLiteral("1.0"));
    component.setSize(53506768);
    // Never fetched: the simulated downloader only counts.
    component.setUrl(QStringLiteral("https://download.quillpad.com/simulated/QuillpadInstaller.pkg"));
    component.setMd5(QStringLiteral("0f343b0931126a20f133d67c2b018a3b"));
    component.setReleaseNotes(QStringLiteral("<b>Quillpad v 2.0.4</b><br>[...]<br>"));
    component.setRestartRequired(true);
    return component;
}

void DummyRequester::checkForUpdate(const UpdateInfo& info, bool)
{
    std::cerr << "DummyRequester::checkForUpdate()" << std::endl;
    // Sleeping blocks this worker's thread, so its other queued calls wait until the answer is
    // out.
    for (int i = 0; i < 9; ++i) {
        std::cerr << ".";
        QThread::msleep(m_delayMs / 9);
    }
    UpdateInfo copy(info);
    copy.setNewUpdate({offeredComponent()});
    switch (m_mode) {
    case 1:
        std::cerr << "emit newUpdate();" << std::endl;
        emit newUpdate(copy);
        break;
    case 2:
        std::cerr << "emit noNewUpdate();" << std::endl;
        emit noNewUpdate();
        break;
    case 3:
        std::cerr << "emit error();" << std::endl;
        emit error(QStringLiteral("my favouriteError"));
        break;
    default:
        break;
    }
    if (m_cycle)
        m_mode = m_mode % 3 + 1;
}

int DummyDownloader::s_step = 0;

DummyDownloader::DummyDownloader()
    : AbstractDownloader(nullptr)
{
}

void DummyDownloader::startDownloads(const UpdateInfo& info)
{
    m_updateInfo = info;
    m_progress = 0;
    restartStepTimer(this, m_timer, m_intervalMs, &DummyDownloader::nextStep);
}

void DummyDownloader::nextStep()
{
    // Step 25 reports 50 percent and step 50 reports 100; the tick after that finishes the run.
    if (s_step >= 50) {
        emit stopTimer();
        s_step = 0;
        emit downloadsFinished(m_updateInfo);
        return;
    }
    ++s_step;
    m_progress = s_step * 100 / 50;
    emit progress(m_progress);
}

void DummyDownloader::cancelDownloads()
{
    m_progress = 0;
    emit stopTimer();
    emit canceled();
    // A run has to end with downloadsFinished or error, so canceled() alone would not end it.
    emit error(QStringLiteral("Download canceled"));
}

void DummyDownloader::pauseDownloads()
{
    qDebug() << "Pause download.";
    if (m_timer)
        m_timer->stop();
    emit progress(m_progress);
    emit paused();
}

void DummyDownloader::resumeDownloads()
{
    qDebug() << "Resume download.";
    // The step count survives a pause: stopped at step 20 (40 percent), the next tick reports 42.
    if (m_timer)
        m_timer->start(m_intervalMs);
    emit progress(m_progress);
}

int DummyInstaller::s_step = 0;

DummyInstaller::DummyInstaller()
    : AbstractInstaller(nullptr)
{
}

void DummyInstaller::moveToThread(QThread* thread)
{
    // The qualified name reaches QObject's version; unqualified, this override would call itself.
    QObject::moveToThread(thread);
}

void DummyInstaller::startInstallation(const UpdateInfo& info)
{
    m_updateInfo = info;
    restartStepTimer(this, m_timer, m_intervalMs, &DummyInstaller::nextStep);
}

void DummyInstaller::nextStep()
{
    if (s_step >= 50) {
        emit progress(100);
        emit stopTimer();
        s_step = 0;
        const QString path = QStringLiteral("./") + UpdateInfo::COMPLETE_UPDATE_FILE;
        if (QFile::exists(path)) {
            // A failed removal is only logged, and the run still ends as installed.
            if (QFile::remove(path))
                std::cerr << "nextStep"
                          << ": deleted " << path.toStdString() << std::endl;
            else
                std::cerr << "nextStep"
                          << ": could not delete " << path.toStdString() << std::endl;
        } else {
            std::cerr << "nextStep"
                      << ": cannot find " << path.toStdString() << std::endl;
        }
        emit installationFinished();
        return;
    }
    ++s_step;
    emit progress(s_step * 100 / 50);
}

} // namespace updater
