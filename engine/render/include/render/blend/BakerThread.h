#pragma once

#include "render/blend/BakerBase.h"

#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace rendering {

// A baker that keeps its frames on a thread of its own, so that shrinking
// and copying a frame costs the blender's thread nothing. addFrame queues
// the frame (its pixels are shared, not copied) and returns; a full queue
// holds the caller until the thread has taken a frame. Every other
// operation waits until the queued frames are kept, then runs on the
// caller's thread, so frames and operations take effect in the order they
// were called. frameCount counts the queued frames with the kept ones (a
// frame the baker then refuses leaves the count as it is kept); frameBytes
// is the baker's once its first frame is kept.
//
//     auto baker = std::make_shared<BakerThread>(std::make_shared<BakerQt>());
//     baker->addFrame(frame);                // returns at once
//     auto image = baker->bake(poses, maxBytes, box);
class BakerThread : public BakerBase {
public:
    explicit BakerThread(std::shared_ptr<BakerBase> baker);
    ~BakerThread() override;
    BakerThread(const BakerThread&) = delete;
    BakerThread& operator=(const BakerThread&) = delete;

    void addFrame(const Utilities::Types::Basic::ImageWithTransform& frame) override;
    void reset() override;
    void removeLast(int count) override;
    std::shared_ptr<Image> bake(
        const Poses& poses, unsigned maxBytes, const BlenderAbstract::BoundingBox& box) override;
    int frameBytes() const override { return m_baker->frameBytes(); }
    int frameCount() const override;
    void setResolution(int dpi) override;
    int resolution() const override { return m_baker->resolution(); }
    void initialize(BlenderAbstract& blender) override;
    bool isReady() const override;

    // Returns once every queued frame is kept.
    void waitUntilKept();

private:
    // Frames queued at most: a few, so that the frames' pixels go back to
    // their owners soon.
    static constexpr std::size_t kQueued = 4;

    void run();

    const std::shared_ptr<BakerBase> m_baker;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    // A ring of kQueued slots: m_count frames from m_first on.
    std::vector<Utilities::Types::Basic::ImageWithTransform> m_queue;
    std::size_t m_first = 0;
    std::size_t m_count = 0;
    bool m_busy = false; // the thread is keeping a frame it took
    int m_keptBeforeBusy = 0; // the baker's count when it took that frame
    bool m_stop = false;
    std::thread m_thread;
};

} // namespace rendering
