/*
 * Hands frames to the wrapped baker on a thread of its own, so that a caller of addFrame waits for
 * a free slot in the ring queue and not for the baker's work. One mutex and one condition variable
 * cover the queue, the stop flag and the busy flag. Calls that change or bake the page first wait
 * until the queue is empty and the worker idle, so they act on the frames added before them.
 */
#include "render/blend/BakerThread.h"

#include "foundation/logging/BaseLogger.h"

#include <pthread.h>

#include <exception>
#include <utility>

namespace rendering {

namespace {

constexpr const char* kTag = "./rendering/blending/Core.Blender.Baker";

} // namespace

BakerThread::BakerThread(std::shared_ptr<BakerBase> baker)
    : m_baker(std::move(baker))
    , m_queue(kQueued)
{
    m_thread = std::thread(&BakerThread::run, this);
}

// The worker leaves its loop only once the queue is empty, so the join lasts until the frames
// still queued have gone to the baker.
BakerThread::~BakerThread()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

void BakerThread::addFrame(const Utilities::Types::Basic::ImageWithTransform& frame)
{
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [this] { return m_count < kQueued; });
        // Next free slot of the ring: were there 4 slots, m_first 3 and m_count 2 would give (3 +
        // 2) % 4 = 1.
        m_queue[(m_first + m_count) % kQueued] = frame;
        ++m_count;
    }
    m_changed.notify_all();
}

void BakerThread::run()
{
    pthread_setname_np(pthread_self(), "qp-baker");
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_stop || m_count > 0; });
        if (m_count == 0)
            return; // stopping, and every frame kept
        Utilities::Types::Basic::ImageWithTransform frame = std::move(m_queue[m_first]);
        m_queue[m_first] = Utilities::Types::Basic::ImageWithTransform();
        m_first = (m_first + 1) % kQueued;
        --m_count;
        // Set under the same lock that took the frame off the queue; otherwise waitUntilKept could
        // see an empty queue while the frame is still on its way.
        m_busy = true;
        m_keptBeforeBusy = m_baker->frameCount();
        lock.unlock();
        m_changed.notify_all();
        try {
            m_baker->addFrame(frame);
        } catch (const std::exception& error) {
            // A frame the baker cannot keep is lost to the page, not the scan.
            LoggerSingleton::instance().logError(kTag, "Frame %d not kept: %s", frame.tagA(), error.what());
        }
        frame = Utilities::Types::Basic::ImageWithTransform();
        lock.lock();
        m_busy = false;
        m_changed.notify_all();
    }
}

int BakerThread::frameCount() const
{
    // While a frame is being kept the baker's own count may or may not have
    // taken it yet.
    std::lock_guard<std::mutex> lock(m_mutex);
    // With 7 frames kept, one in work and 2 queued, this gives 7 + 1 + 2 = 10.
    return (m_busy ? m_keptBeforeBusy + 1 : m_baker->frameCount()) + int(m_count);
}

void BakerThread::waitUntilKept()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [this] { return m_count == 0 && !m_busy; });
}

void BakerThread::reset()
{
    waitUntilKept();
    m_baker->reset();
}

void BakerThread::removeLast(int count)
{
    waitUntilKept();
    m_baker->removeLast(count);
}

std::shared_ptr<BakerBase::Image> BakerThread::bake(
    const Poses& poses, unsigned maxBytes, const BlenderAbstract::BoundingBox& box)
{
    waitUntilKept();
    return m_baker->bake(poses, maxBytes, box);
}

void BakerThread::setResolution(int dpi)
{
    // Frames queued before keep the resolution they were handed with.
    waitUntilKept();
    m_baker->setResolution(dpi);
}

void BakerThread::initialize(BlenderAbstract& blender)
{
    waitUntilKept();
    m_baker->initialize(blender);
}

bool BakerThread::isReady() const
{
    return m_baker->isReady();
}

} // namespace rendering
