/*
 * Runs each image save in a thread of its own and keeps the unfinished ones in m_savers. saveImage
 * creates and registers an ImageSaver, whose done and error signals are passed on as done and
 * failed; when its thread finishes, unregisterThread takes it out of the set and deletes it. That
 * cleanup needs event processing in the manager's thread, which waitForAllRunningTasks provides
 * itself.
 */
#include "scans/output/SaveThreadManager.h"

#include "scans/output/ImageSaver.h"

#include "store/ScanLog.h"

#include "veneer/QLogger.h"

#include <QCoreApplication>
#include <QFileInfo>

using scans_detail::saveThreadLogger;

SaveThreadManager::SaveThreadManager(QObject* parent)
    : QObject(parent)
{
}

SaveThreadManager::~SaveThreadManager()
{
    // A QThread must not be destroyed while it runs, so the destructor blocks until the set is
    // empty.
    waitForAllRunningTasks();
}

void SaveThreadManager::saveImage(const QString& path, const QImage& image, int type, int quality)
{
    auto* saver = new ImageSaver(path, image, type, this);
    // Registered before the start, so that even a very short save finds its signals connected.
    registerThread(saver);
    saver->setQuality(quality);
    saver->start(QThread::InheritPriority);
}

void SaveThreadManager::registerThread(const ImageSaver* saver)
{
    if (saver == nullptr)
        return;
    QLOG_INFO(saveThreadLogger()) << "Registering thread for" << QFileInfo(saver->path()).fileName();
    m_savers.insert(saver);
    connect(saver, &QThread::finished, this, &SaveThreadManager::unregisterThread);
    connect(saver, &ImageSaver::done, this, &SaveThreadManager::done);
    connect(saver, &ImageSaver::error, this, &SaveThreadManager::failed);
}

void SaveThreadManager::unregisterThread()
{
    QLOG_INFO(saveThreadLogger()) << "Entering void SaveThreadManager::unregisterThread()().";
    auto* saver = qobject_cast<ImageSaver*>(sender());
    // sender() is null when this is called directly rather than by a signal.
    if (saver == nullptr || !m_savers.contains(saver))
        return;
    QLOG_INFO(saveThreadLogger()) << "Unregistering thread for" << QFileInfo(saver->path()).fileName();
    m_savers.remove(saver);
    disconnect(saver, nullptr, this, nullptr);
    // The thread has finished; its queued done or error came before this.
    saver->wait();
    delete saver;
}

// Other events are handled during the wait as well, so a save started meanwhile prolongs it.
void SaveThreadManager::waitForAllRunningTasks()
{
    QLOG_INFO(saveThreadLogger()) << "Waiting for" << m_savers.size() << "to be processed.";
    // Each saver's finished() arrives as a queued event, so waiting for
    // events sleeps instead of spinning.
    while (!m_savers.isEmpty())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    QLOG_INFO(saveThreadLogger()) << "Leaving void SaveThreadManager::waitForAllRunningTasks()().";
}

bool SaveThreadManager::hasRunningThreads() const
{
    for (const ImageSaver* saver : m_savers)
        if (saver->isRunning())
            return true;
    return false;
}
