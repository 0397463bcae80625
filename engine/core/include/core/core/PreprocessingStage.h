#pragma once

#include <preproc/pipeline/PreprocessorAbstract.h>

#include <boost/optional.hpp>

#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

namespace Core {

// The preprocessing stage of the scan road on a thread of its own: a frame
// submitted while the scan loop registers the one before it is preprocessed
// there, and process() of that very frame then hands over its result instead
// of preprocessing it again. The stage holds one frame: a submit while one is
// under way waits for it (the queue pushes back). Every other call first
// waits for the frame under way, so the wrapped preprocessor sees its frames
// one at a time and in order, as on the scan loop alone.
//
// Without submit() the stage is the wrapped preprocessor, called on the
// caller's thread (its step callable without threads). Exceptions of a
// submitted frame leave the process() call that takes its result. Observers
// of undistortedImageSignal stay connected to the wrapped preprocessor; for
// submitted frames its slots run on the stage's thread.
class PreprocessingStage : public pipeline::PreprocessorAbstract {
public:
    explicit PreprocessingStage(std::shared_ptr<pipeline::PreprocessorAbstract> preprocessor);
    // Waits for a frame under way, then ends the thread.
    ~PreprocessingStage() override;

    void submit(const Utilities::PoseImage& frame);
    // Waits for a frame under way and drops its result.
    void discard();

    std::shared_ptr<Core::CoreTypes::FeatureImage> process(Utilities::PoseImage frame) override;
    void reset() override;
    void setGammaEnhancementEnabled(bool enabled) override;
    void releaseGlResources() override;

private:
    void run();
    // Waits until no frame is under way; the lock is held on return.
    void waitIdle(std::unique_lock<std::mutex>& lock);

    std::shared_ptr<pipeline::PreprocessorAbstract> m_preprocessor;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    // The frame submitted, until its result is taken or dropped.
    boost::optional<Utilities::PoseImage> m_frame;
    bool m_working = false;
    bool m_stop = false;
    std::shared_ptr<Core::CoreTypes::FeatureImage> m_result;
    std::exception_ptr m_failure;
    std::thread m_thread;
};

} // namespace Core
