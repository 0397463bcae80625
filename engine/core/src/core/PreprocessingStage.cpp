/*
 * Preprocesses one frame ahead on a worker thread. submit() fills the single slot, run() works on
 * it, and process() collects the result if it is asked for the same frame. The mutex guards the
 * slot, and m_working tells the other methods to wait while the worker uses the preprocessor.
 */
#include "core/core/PreprocessingStage.h"

#include <pthread.h>

namespace Core {

PreprocessingStage::PreprocessingStage(std::shared_ptr<pipeline::PreprocessorAbstract> preprocessor)
    : m_preprocessor(std::move(preprocessor))
{
    // Started in the body, once the members exist, because run() uses the mutex and the condition
    // at once.
    m_thread = std::thread(&PreprocessingStage::run, this);
}

PreprocessingStage::~PreprocessingStage()
{
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // A submitted frame is finished before the stop flag is set, since run() tests that flag
        // first and would drop it.
        waitIdle(lock);
        m_stop = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

void PreprocessingStage::run()
{
    pthread_setname_np(pthread_self(), "qp-preprocess");
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        // The frame stays in the slot after it is done, so m_working is needed too; without it the
        // same frame would be processed again.
        m_changed.wait(lock, [this] { return m_stop || (m_frame && m_working); });
        if (m_stop)
            return;
        Utilities::PoseImage frame = *m_frame;
        lock.unlock();
        std::shared_ptr<Core::CoreTypes::FeatureImage> result;
        std::exception_ptr failure;
        // An exception leaving the thread function would end the program, so it is kept for
        // process() to rethrow in the caller.
        try {
            result = m_preprocessor->process(std::move(frame));
        } catch (...) {
            failure = std::current_exception();
        }
        lock.lock();
        m_result = std::move(result);
        m_failure = failure;
        m_working = false;
        m_changed.notify_all();
    }
}

void PreprocessingStage::waitIdle(std::unique_lock<std::mutex>& lock)
{
    m_changed.wait(lock, [this] { return !m_working; });
}

void PreprocessingStage::submit(const Utilities::PoseImage& frame)
{
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        waitIdle(lock);
        m_frame = frame;
        m_result.reset();
        m_failure = nullptr;
        m_working = true;
    }
    // The worker and the idle waiters share one condition, so waking a single thread could pick
    // the wrong one.
    m_changed.notify_all();
}

void PreprocessingStage::discard()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    waitIdle(lock);
    m_frame = boost::none;
    m_result.reset();
    m_failure = nullptr;
}

std::shared_ptr<Core::CoreTypes::FeatureImage> PreprocessingStage::process(Utilities::PoseImage frame)
{
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        waitIdle(lock);
        if (m_frame) {
            const bool same
                = m_frame->frameNumber() == frame.frameNumber() && m_frame->timestamp() == frame.timestamp();
            m_frame = boost::none;
            std::shared_ptr<Core::CoreTypes::FeatureImage> result = std::move(m_result);
            const std::exception_ptr failure = m_failure;
            m_failure = nullptr;
            // The slot is emptied either way. With frame 7 submitted, asking for 7 with the same
            // timestamp returns its result or rethrows its failure; asking for 8 drops both and
            // processes 8 below.
            if (same) {
                if (failure)
                    std::rethrow_exception(failure);
                return result;
            }
        }
    }
    // Runs on the calling thread without the lock, so no other thread may submit meanwhile.
    return m_preprocessor->process(std::move(frame));
}

void PreprocessingStage::reset()
{
    discard();
    m_preprocessor->reset();
}

void PreprocessingStage::setGammaEnhancementEnabled(bool enabled)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    waitIdle(lock);
    m_preprocessor->setGammaEnhancementEnabled(enabled);
}

void PreprocessingStage::releaseGlResources()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    waitIdle(lock);
    m_preprocessor->releaseGlResources();
}

} // namespace Core
