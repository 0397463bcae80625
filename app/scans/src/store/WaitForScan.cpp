#include "scans/store/ScanManager.h"

#include "store/ScanLog.h"

#include "veneer/QLogger.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

using scans_detail::storeLogger;

namespace {

constexpr int kCheckInterval = 100;

// Saving threads are deleted, and so drop their copies, when their queued
// finished() reaches the main thread: a plain sleep there would never see
// the copy go.
void runEventsFor(int milliseconds)
{
    if (QCoreApplication::instance() == nullptr) {
        QThread::msleep(milliseconds);
        return;
    }
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

// The caller's own reference is the one that is expected.
bool unshared(const QImage& image)
{
    return image.isNull() || image.isDetached();
}

} // namespace

bool ScanManager::waitForScan(const QImage& image, int timeoutMs)
{
    return waitForScan(image, timeoutMs, runEventsFor);
}

bool ScanManager::waitForScan(const QImage& image, int timeoutMs, const Pause& pause)
{
    if (timeoutMs <= 0)
        return true;
    int waited = 0;
    bool free = unshared(image);
    while (!free && waited < timeoutMs) {
        pause(kCheckInterval);
        waited += kCheckInterval;
        free = unshared(image);
    }
    if (waited == 0)
        return true;
    if (free) {
        QLOG_WARN(storeLogger()) << "Successfully waited " << waited << "ms for scanSelection.";
        return true;
    }
    QLOG_WARN(storeLogger()) << "Timeout after " << waited << "ms when waiting for scanSelection.";
    return false;
}
