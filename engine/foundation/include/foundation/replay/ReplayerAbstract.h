#pragma once

#include "foundation/frame/PipelineImage.h"
#include "foundation/timing/WallClock.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

namespace Utilities {

// Pacing base of the replay decorators. The replaying thread calls
// waitForNextStep before it hands out each frame; play, pause, step and
// setSpeed may come from any thread. One replaying thread per replayer.
class ReplayerAbstract {
public:
    virtual ~ReplayerAbstract() = 0;

    // Run freely.
    virtual void play();
    // Stand still before the next frame.
    virtual void pause();
    // Let n more frames through, then stand still; -1 runs freely, 0 pauses.
    virtual void step(std::int32_t n);
    virtual void hook();
    // 100 % replays without pause, 0 % waits a second per frame; above 100 the
    // delay turns negative, which means no pause.
    virtual void setSpeed(std::int32_t percent);

    std::int32_t getDelay() const;
    // Returns true when the next frame may be delivered, false at once when
    // the steps are interrupted (then nothing is counted down).
    bool waitForNextStep();

    // A stop from another thread: a caller waiting in waitForNextStep, paced
    // or paused, returns false within a few milliseconds, and so does every
    // later call until resumeSteps(). Play, pause and step keep their state.
    void interruptSteps();
    void resumeSteps();
    bool stepsInterrupted() const { return m_interrupted.load(); }

    ReplayerAbstract(const ReplayerAbstract&) = delete;
    ReplayerAbstract& operator=(const ReplayerAbstract&) = delete;

protected:
    explicit ReplayerAbstract(WallClock& clock = WallClock::system());

    // Set by the subclass constructors before the replay starts.
    std::int32_t m_delayMs = 0;
    // Real-time pacing: frames come every m_delayMs, the consumer's own work
    // counting towards it; otherwise the delay is added to that work.
    bool m_realTime = false;
    // -1 runs freely, 0 paused, n > 0 that many more steps.
    std::int32_t m_stepCounter = 0;

private:
    // Sleeps the pacing delay in short slices so that an interruption is
    // seen soon; false when interrupted.
    bool sleepUnlessInterrupted(std::int64_t microseconds);

    std::int64_t m_lastStepUs = 0; // replaying thread only
    std::atomic<bool> m_interrupted{false};
    std::condition_variable m_stepCondition;
    mutable std::mutex m_mutex;
    WallClock& m_clock;
};

// A recording's frames as the kind of frame a stage replays. Checked rather
// than assumed: a frame of another kind would be read as one it is not.
// Throws std::runtime_error naming the stage.
template <typename Frame>
std::vector<std::shared_ptr<Frame>> framesOfKind(
    const std::vector<std::shared_ptr<PipelineImage>>& images, const char* stage)
{
    std::vector<std::shared_ptr<Frame>> frames;
    frames.reserve(images.size());
    for (const auto& image : images) {
        auto frame = std::dynamic_pointer_cast<Frame>(image);
        if (!frame)
            throw std::runtime_error(
                std::string("static_pointer_cast error: ") + stage + " was build with a wrong image type!");
        frames.push_back(std::move(frame));
    }
    return frames;
}

} // namespace Utilities
